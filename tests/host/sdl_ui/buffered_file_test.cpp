// The fonts' buffered file stream: every read gives the file's bytes, wherever the reads jump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/sdl_ui/buffered_file.h"

namespace {

std::filesystem::path scratchFile(const std::string& name, const std::vector<char>& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("fakecall-" + name + "-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(BufferedFile, ReadsTheFilesBytesWhereverTheReadsJump) {
    std::vector<char> bytes(50'000);  // a dozen blocks of buffer, more than it keeps
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    const auto path = scratchFile("buffered-file", bytes);
    SDL_RWops* stream = host::openBufferedFile(path);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWsize(stream), 50'000);
    struct Case {
        int whence;
        Sint64 offset, length;
        Sint64 expectAt, expectLength;  // where the bytes read start in the file, and how many
    };
    const Case cases[] = {
        {RW_SEEK_SET, 10, 4, 10, 4},           {RW_SEEK_SET, 4090, 12, 4090, 12},  // across two blocks
        {RW_SEEK_SET, 45'000, 8, 45'000, 8},                                       // far away, and back
        {RW_SEEK_SET, 4094, 4, 4094, 4},       {RW_SEEK_CUR, 100, 20, 4198, 20},
        {RW_SEEK_SET, 1000, 9000, 1000, 9000},  // larger than a block: straight from the file
        {RW_SEEK_END, -6, 100, 49'994, 6},      // cut at the end
        {RW_SEEK_SET, 60'000, 10, 60'000, 0},   // past the end: nothing
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.whence) + "/" + std::to_string(c.offset);
        EXPECT_EQ(SDL_RWseek(stream, c.offset, c.whence), c.expectAt) << label;
        std::vector<char> read(static_cast<std::size_t>(c.length));
        EXPECT_EQ(static_cast<Sint64>(SDL_RWread(stream, read.data(), 1, read.size())), c.expectLength) << label;
        read.resize(static_cast<std::size_t>(c.expectLength));
        EXPECT_TRUE(std::equal(read.begin(), read.end(), bytes.begin() + c.expectAt)) << label;
    }
    // Every block of the file in turn, then back: the ones pushed out are read again.
    for (Sint64 at = 0; at < 50'000; at += 4000) {
        char b = 0;
        SDL_RWseek(stream, at, RW_SEEK_SET);
        ASSERT_EQ(SDL_RWread(stream, &b, 1, 1), 1U);
        EXPECT_EQ(b, bytes[static_cast<std::size_t>(at)]) << at;
    }
    EXPECT_LT(SDL_RWseek(stream, -1, RW_SEEK_SET), 0);
    SDL_RWclose(stream);
    std::filesystem::remove(path);
}

TEST(BufferedFile, IsNoneForWhatIsNoRegularFile) {
    const auto missing = std::filesystem::temp_directory_path() / "fakecall-no-such-font.ttf";
    EXPECT_EQ(host::openBufferedFile(missing), nullptr);
    EXPECT_EQ(host::openBufferedFile(std::filesystem::temp_directory_path()), nullptr);
}

}  // namespace
