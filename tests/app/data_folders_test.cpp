// Where fakecall finds its assets and configuration: share/fakecall beside the program's folder,
// as a package and a build tree lay it out; a folder that is missing them is refused naming it.
#include "data_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "options.h"

namespace {

namespace fs = std::filesystem;
using fakecall::dataRoot;
using fakecall::findDataFolders;

// Checks two lookups: findDataFolders, which fills an Options with the assets and configuration
// folders under a data root or throws, and callerFolder, which picks a folder from two strings.
// The fixture gives its tests a fresh temporary tree, which touch fills with empty files, so these
// lookups must succeed or fail on which files exist, not on their content. The callerFolder table
// touches no files, as its strings are passed in directly.
class DataFolders : public testing::Test {
protected:
    DataFolders() {
        // mkdtemp replaces the X's in place, so it needs a writable string, and root_ takes the
        // path only after that.
        std::string pattern = (fs::temp_directory_path() / "fakecall-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
    }
    ~DataFolders() override { fs::remove_all(root_); }
    // An empty file at root/relative, with its folders.
    void touch(const fs::path& relative) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "";
    }
    fs::path root_;
};

TEST_F(DataFolders, TheFolderBesideTheProgramsHoldsThem) {
    // Nothing has been created under root_ yet: the path is worked out from the program's folder
    // alone, root/usr/bin giving root/usr/share/fakecall.
    EXPECT_EQ(dataRoot(root_ / "usr" / "bin"), root_ / "usr" / "share" / "fakecall");
    touch("share/fakecall/assets/scenes/scenes.json");
    touch("share/fakecall/config/deployment.json");
    fakecall::Options options;
    findDataFolders(options, dataRoot(root_ / "bin"));
    EXPECT_EQ(options.assets, root_ / "share" / "fakecall" / "assets");
    EXPECT_EQ(options.config, root_ / "share" / "fakecall" / "config");

    touch("mine/scenes/scenes.json");
    // The default assets from above still exist, so this shows that a given folder wins over one
    // that would be found.
    fakecall::Options given;
    given.assets = root_ / "mine";
    findDataFolders(given, dataRoot(root_ / "bin"));
    EXPECT_EQ(given.assets, root_ / "mine") << "--assets is kept";
}

TEST_F(DataFolders, WhatIsMissingIsRefusedNamingTheFolderLookedIn) {
    touch("a/config/deployment.json");
    fakecall::Options options;
    try {
        findDataFolders(options, root_ / "a");
        // FAIL returns from the test without throwing, so a call that wrongly succeeds cannot slip
        // into the catch below.
        FAIL() << "no assets";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot find the assets (--assets DIR names them): no scenes/scenes.json in " +
                                             (root_ / "a" / "assets").string());
    }
    fakecall::Options wrong;
    wrong.assets = root_ / "a";  // the root, not its assets folder
    try {
        findDataFolders(wrong, root_ / "a");
        FAIL() << "a wrong --assets";
    } catch (const fakecall::OptionError& e) {
        EXPECT_EQ(std::string(e.what()), "--assets: no scenes/scenes.json in " + (root_ / "a").string());
    }
    // With the assets in place, the search gets past them and fails on the configuration.
    touch("b/assets/scenes/scenes.json");
    fakecall::Options noConfig;
    try {
        findDataFolders(noConfig, root_ / "b");
        FAIL() << "no configuration";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot find the configuration: no deployment.json in " + (root_ / "b" / "config").string());
    }
}

}  // namespace

namespace {

TEST(CallerFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char *xdgDataHome, *home;
        std::optional<std::filesystem::path> folder;
    };
    // A null pointer stands for an unset variable and "" for one set but empty; both give the same
    // result.
    const std::vector<Case> cases = {
        {"/data", "/home/sam", "/data/fakecall"},
        {nullptr, "/home/sam", "/home/sam/.local/share/fakecall"},
        {"", "/home/sam", "/home/sam/.local/share/fakecall"},
        {"relative/data", "/home/sam", "/home/sam/.local/share/fakecall"},  // a relative one is ignored
        {nullptr, nullptr, std::nullopt},
        {nullptr, "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fakecall::callerFolder(c.xdgDataHome, c.home), c.folder)
            << (c.xdgDataHome ? c.xdgDataHome : "unset") << ", " << (c.home ? c.home : "unset");
}

}  // namespace
