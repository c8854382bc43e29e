// The start-up check's choice of scenes: a page checks its first scene before it shows and the
// others after, and between them the two checks find what one check of all would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_classes/app_classes.h"
#include "runtime/audio/sound_clip.h"
#include "runtime/file_assets.h"
#include "scene_check.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using fakecall::ScenesChecked;

// The app's own assets with one scene file broken (an unknown class).
struct BrokenScene {
    explicit BrokenScene(const std::string& scene) {
        fs::copy(fs::path(FAKECALL_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
        std::ofstream(root / "scenes" / scene) << R"({"objects": [{"name": "X", "components": [{"class": "Txet"}]}]})";
        fakecall::addAppClasses(classes);
    }
    ~BrokenScene() { fs::remove_all(root); }
    // The refusal's message, or "" when the chosen scenes pass.
    std::string check(ScenesChecked which) {
        fakecall::CheckedAssets checking(files, runtime::checkClipHeader);
        try {
            const auto checked =
                fakecall::checkScenes(runtime::SceneList::load(root / "scenes" / "scenes.json"), "Menu",
                                      runtime::SceneContext{classes, root, &checking}, {}, which);
            EXPECT_EQ(checked.first.has_value(), which != ScenesChecked::AllButFirst);
            return "";
        } catch (const runtime::SceneError& e) {
            return e.what();
        }
    }
    fs::path root = testing_support::makeTempDir();
    runtime::ClassTable classes;
    runtime::FileAssets files{48000};
};

TEST(SceneCheck, TheFirstSceneBeforeTheRestFindsWhatOneCheckOfAllWould) {
    struct Case {
        const char* broken;
        ScenesChecked refusedBy, passedBy;
    };
    for (const Case& c : {Case{"menu.json", ScenesChecked::FirstOnly, ScenesChecked::AllButFirst},
                          Case{"call.json", ScenesChecked::AllButFirst, ScenesChecked::FirstOnly}}) {
        BrokenScene assets(c.broken);
        const std::string all = assets.check(ScenesChecked::All);
        EXPECT_NE(all.find(c.broken), std::string::npos) << all;
        EXPECT_EQ(assets.check(c.refusedBy), all) << c.broken;
        EXPECT_EQ(assets.check(c.passedBy), "") << c.broken;
    }
}

}  // namespace
