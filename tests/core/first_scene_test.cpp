// The first scene is made from the start-up check's reading of its file, not read again, unless
// it has sounds (which the check reads by their headers only): a file broken after the check
// shows which reading the scene came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_core.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/clock.h"
#include "runtime/headless_os.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstScene, IsMadeFromTheChecksReadingUnlessItHasSounds) {
    struct Case {
        const char* scene;
        const char* file;
        const char* object;  // one of the scene's
        bool made;           // despite its file broken after the check
    };
    for (const Case& c : {Case{"Menu", "menu.json", "StartCallLabel", true}, Case{"Call", "call.json", "", false}}) {
        const fs::path root = testing_support::makeTempDir();
        fs::copy(fs::path(FAKECALL_SOURCE_DIR) / "assets", root, fs::copy_options::recursive);
        {
            // The host's services outlive the core, as in the programs.
            fakecall::LogRelay relay;
            runtime::HeadlessPermissions permissions(true);
            runtime::RecordingShareSheet shareSheet(relay);
            runtime::SyntheticCameras cameras(relay);
            runtime::FixedStepClock clock(1.0f / 60);
            fakecall::AppCore core(
                fakecall::InputFiles{.assets = root,
                                     .scene = c.scene,
                                     .adSettings = {},
                                     .deployment = fs::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json",
                                     .restOfScenesLater = false});
            std::ofstream(root / "scenes" / c.file) << "{";
            core.install(fakecall::HostServices{.permissions = permissions,
                                                .shareSheet = shareSheet,
                                                .cameras = cameras,
                                                .beforeFrame = {},
                                                .clock = clock,
                                                .relay = relay,
                                                .log = {}},
                         fakecall::CoreSettings{.adEvents = adsim::EventDelivery::Polled, .requestedCall = {}});
            EXPECT_EQ(core.loadFirstScene(), c.made) << c.scene;
            if (c.made) EXPECT_TRUE(core.runtime().objects().find(c.object)) << c.scene;
            else EXPECT_NE(core.lastError().find(c.file), std::string::npos) << core.lastError();
        }
        fs::remove_all(root);
    }
}

}  // namespace
