// Pictures from PNG files: any colour type comes out as RGBA rows, top first; bad files are
// refused with the file's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/widgets/picture.h"

namespace {

// Red then half-transparent blue, 2x1 RGBA.
constexpr unsigned char kRgba2x1[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
    0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// Black above grey 200, 1x2 greyscale.
constexpr unsigned char kGrey1x2[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0xbc, 0xea, 0xe9, 0xfb, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x38, 0x01, 0x00, 0x00, 0xcc, 0x00, 0xc9, 0x27,
    0x72, 0xc1, 0x5a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Gives each test a directory of its own for the picture files it writes, made with the fixture
// and removed with everything in it afterwards. Since loadPicture takes a path, the byte arrays
// have to go through real files first.
class PictureTest : public ::testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const void* bytes, std::size_t size) {
        auto file = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps bytes that look like
        // line ends unchanged.
        std::ofstream(file, std::ios::binary)
            .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        return file;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Named by the test too: under node every process has the same pid, and ctest runs tests side by side.
    std::filesystem::path dir_ = [] {
        // Runs while the fixture is being constructed; the test framework has set the current test
        // by then, so its name can be read.
        auto d =
            std::filesystem::temp_directory_path() / ("fakecall-picture-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(d);
        return d;
    }();
};

TEST_F(PictureTest, ReadsAnyColourTypeAsRgbaRowsTopFirst) {
    auto rgba = runtime::loadPicture(write("rgba.png", kRgba2x1, sizeof kRgba2x1));
    EXPECT_EQ(rgba->width(), 2);
    EXPECT_EQ(rgba->height(), 1);
    // Four bytes a pixel, so 2x1 gives eight. The blue stays at 255 beside an alpha of 128:
    // colours are not multiplied by alpha.
    EXPECT_EQ(std::vector<std::uint8_t>(rgba->pixels().begin(), rgba->pixels().end()),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    auto grey = runtime::loadPicture(write("grey.png", kGrey1x2, sizeof kGrey1x2));
    EXPECT_EQ(grey->width(), 1);
    EXPECT_EQ(grey->height(), 2);
    // The grey value is repeated in red, green and blue, and the absent alpha becomes 255. With
    // two rows, this picture is the one that can show their order.
    EXPECT_EQ(std::vector<std::uint8_t>(grey->pixels().begin(), grey->pixels().end()),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 200, 200, 200, 255}));
}

TEST_F(PictureTest, RefusesMissingTruncatedAndForeignFilesNamingThem) {
    const std::string text = "not a picture";
    // The first path is never written, the second holds only the first 40 bytes of a good picture,
    // and the third is no PNG at all.
    const std::vector<std::filesystem::path> bad = {
        dir_ / "missing.png",
        write("truncated.png", kRgba2x1, 40),
        write("text.png", text.data(), text.size()),
    };
    for (const auto& file : bad) {
        try {
            runtime::loadPicture(file);
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining files are still tried.
            ADD_FAILURE() << file << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
