// Where fakecall finds its assets and configuration: beside the program first, then the source
// tree; a folder that is missing them is refused naming every folder looked in.
#include "data_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "options.h"

namespace {

namespace fs = std::filesystem;
using fakecall::dataRoots;
using fakecall::findDataFolders;

class DataFolders : public testing::Test {
protected:
    DataFolders() {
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

TEST_F(DataFolders, ThePackagesFolderBesideTheProgramComesFirst) {
    const auto roots = dataRoots(root_ / "usr" / "bin", root_ / "src");
    EXPECT_EQ(roots, (std::vector<fs::path>{root_ / "usr" / "share" / "fakecall", root_ / "src"}));
    EXPECT_EQ(dataRoots(root_ / "bin", ""), std::vector<fs::path>{root_ / "share" / "fakecall"})
        << "a package's program has no source tree to fall back to";
}

TEST_F(DataFolders, TheFirstRootWithEachWins) {
    touch("installed/config/deployment.json");
    touch("src/assets/scenes/scenes.json");
    touch("src/config/deployment.json");
    fakecall::Options options;
    findDataFolders(options, {root_ / "installed", root_ / "src"});
    EXPECT_EQ(options.assets, root_ / "src" / "assets");
    EXPECT_EQ(options.config, root_ / "installed" / "config");

    fakecall::Options given;
    given.assets = root_ / "src" / "assets";
    findDataFolders(given, {root_ / "installed"});
    EXPECT_EQ(given.assets, root_ / "src" / "assets") << "--assets is kept";
}

TEST_F(DataFolders, WhatIsMissingIsRefusedNamingEveryFolderLookedIn) {
    touch("a/config/deployment.json");
    const std::vector<fs::path> roots{root_ / "a", root_ / "b"};
    fakecall::Options options;
    try {
        findDataFolders(options, roots);
        FAIL() << "no assets anywhere";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot find the assets (--assets DIR names them): no scenes/scenes.json in " +
                                             (root_ / "a" / "assets").string() + " or " +
                                             (root_ / "b" / "assets").string());
    }
    fakecall::Options wrong;
    wrong.assets = root_ / "a";  // the root, not its assets folder
    try {
        findDataFolders(wrong, roots);
        FAIL() << "a wrong --assets";
    } catch (const fakecall::OptionError& e) {
        EXPECT_EQ(std::string(e.what()), "--assets: no scenes/scenes.json in " + (root_ / "a").string());
    }
    touch("b/assets/scenes/scenes.json");
    fs::remove(root_ / "a" / "config" / "deployment.json");
    fakecall::Options noConfig;
    EXPECT_THROW(findDataFolders(noConfig, roots), std::runtime_error);
}

}  // namespace

namespace {

TEST(CallerFolder, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char *xdgDataHome, *home;
        std::optional<std::filesystem::path> folder;
    };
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
