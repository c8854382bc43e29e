// The address opener hands the address to the opener program as one argument, never to a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/desktop/xdg_address_opener.h"
#include "runtime/log.h"

namespace {

// Puts a small shell script in the place of the system's opener and reads back the arguments it
// was started with. The script runs as its own process, so readWhenThere polls for its output
// file, at most 500 times 10 ms, and gives an empty string if none appears. A second test names a
// program that does not exist and expects one logged error.
std::string readWhenThere(const std::filesystem::path& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the writer finish
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AddressOpener, PassesTheAddressAsOneArgumentEvenWithShellCharacters) {
    const auto dir = std::filesystem::temp_directory_path() / ("opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto script = dir / "opener";
    const auto out = dir / "argv";
    // The script writes its argument count and then its first argument, a line each, so one whole
    // argument reads back as "1", then the address.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    runtime::RuntimeLog log;
    log.keepEntries(true);
    host::XdgAddressOpener opener(log, script.string());
    // A shell would split this at the space, run touch after the semicolon and expand $(id); the
    // file pwned would betray it.
    const std::string address = "https://example.invalid/a b;touch " + (dir / "pwned").string() + "$(id)";
    opener.open(address);
    EXPECT_EQ(readWhenThere(out), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    opener.open("");
    EXPECT_EQ(log.texts(runtime::LogLevel::Warning),
              std::vector<std::string>{"address opener: no address to open (empty text)"});
    std::filesystem::remove_all(dir);
}

TEST(AddressOpener, MissingOpenerIsALoggedError) {
#ifdef FAKECALL_EMULATED
    GTEST_SKIP() << "cannot run: qemu-arm starts programs by fork, not vfork, so a failed start is not reported";
#endif
    runtime::RuntimeLog log;
    log.keepEntries(true);
    host::XdgAddressOpener(log, "/nonexistent/opener").open("https://example.invalid");
    ASSERT_EQ(log.texts(runtime::LogLevel::Error).size(), 1u);
    // rfind from position 0 tests the prefix only; the reason after the colon is left open.
    EXPECT_EQ(log.texts(runtime::LogLevel::Error)[0].rfind("address opener: cannot start /nonexistent/opener: ", 0),
              0u);
}

}  // namespace
