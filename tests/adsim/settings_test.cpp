// The simulated networks' settings file and the deployment file: values read, faults named by
// file and JSON path, the key's form and its mask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "adsim/deployment_config.h"
#include "adsim/network_settings.h"

namespace adsim {
namespace {

TEST(AdNetworkSettingsTest, ReadsEveryValueAndUnitsInheritTheDefaultUnit) {
    const AdNetworkSettings s = parseAdNetworkSettings(R"({
        "seed": 9,
        "firstSdk": {"initLatencySeconds": 0.25, "rewardedCloseDelaySeconds": 3,
                     "defaultUnit": {"fillRate": 0.5, "loadLatencySeconds": 2},
                     "units": {"u3": {"fillRate": 0, "loadErrorCode": 101, "displayFailureRate": 0.2, "displayErrorCode": 7}}},
        "secondSdk": {"interstitial": {"fillRate": 0.75}}})",
                                                       "ads.json");
    EXPECT_EQ(s.seed, 9u);
    EXPECT_EQ(s.firstSdk.initLatencySeconds, 0.25);
    EXPECT_EQ(s.firstSdk.rewardedCloseDelaySeconds, 3.0);
    const UnitBehaviour& u3 = s.firstSdk.behaviourOf("u3");
    EXPECT_EQ(u3.fillRate, 0.0);
    EXPECT_EQ(u3.loadLatencySeconds, 2.0);
    EXPECT_EQ(u3.loadErrorCode, 101);
    EXPECT_EQ(u3.displayFailureRate, 0.2);
    EXPECT_EQ(u3.displayErrorCode, 7);
    EXPECT_EQ(s.firstSdk.behaviourOf("other").fillRate, 0.5);
    EXPECT_EQ(s.secondSdk.interstitial.fillRate, 0.75);
    EXPECT_EQ(parseAdNetworkSettings("{}", "empty.json").firstSdk.defaultUnit.fillRate, 1.0);
}

struct BadFile {
    const char* text;
    const char* message;  // the start of what() after the file name
};
// Test names show the case name instead of the bytes of the case.
inline void PrintTo(const BadFile& c, std::ostream* os) { *os << c.message; }

class AdNetworkSettingsErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(AdNetworkSettingsErrors, NameTheFileAndThePath) {
    try {
        parseAdNetworkSettings(GetParam().text, "ads.json");
        FAIL() << "accepted";
    } catch (const AdSettingsError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(std::string("ads.json: ") + GetParam().message, 0), 0u) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkSettingsErrors,
    ::testing::Values(BadFile{"{", "/: not JSON"}, BadFile{"[]", "/: expected an object"},
                      BadFile{R"({"sead": 1})", "/sead: unknown key"}, BadFile{R"({"seed": -1})", "/seed: expected"},
                      BadFile{R"({"firstSdk": {"units": {"u1": {"fillRate": 1.5}}}})",
                              "/firstSdk/units/u1/fillRate: 1.5 is outside"},
                      BadFile{R"({"firstSdk": {"defaultUnit": {"loadLatencySeconds": "1"}}})",
                              "/firstSdk/defaultUnit/loadLatencySeconds: expected a number"},
                      BadFile{R"({"secondSdk": {"interstitial": {"loadErrorCode": 1.5}}})",
                              "/secondSdk/interstitial/loadErrorCode: expected a whole number"},
                      BadFile{R"({"secondSdk": {"banner": {}}})", "/secondSdk/banner: unknown key"}));

TEST(AdNetworkSettingsTest, TheProjectsSampleFileLoads) {
    const AdNetworkSettings s =
        loadAdNetworkSettings(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "simulated-ads.json");
    EXPECT_GT(s.firstSdk.defaultUnit.fillRate, 0.0);
}

TEST(AdNetworkSettingsTest, MissingFileIsNamed) {
    EXPECT_THROW(
        {
            try {
                loadAdNetworkSettings("/nonexistent/ads.json");
            } catch (const AdSettingsError& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/ads.json: cannot be read");
                throw;
            }
        },
        AdSettingsError);
}

TEST(DeploymentTest, TheProjectsDeploymentFileIsWellFormed) {
    const ads::AdDeployment d = parseDeployment(
        [] {
            std::ifstream in(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json");
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        "deployment.json");
    EXPECT_TRUE(isWellFormedSdkKey(d.firstSdkKey));
    EXPECT_EQ(d.bannerUnitId.size(), 16u);
    EXPECT_EQ(d.bannerUnitId.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(DeploymentTest, TheEnvironmentOverridesTheFile) {
    const auto file = std::filesystem::temp_directory_path() / "fakecall-deployment-test.json";
    std::ofstream(file) << R"({"firstSdkKey": "from-file", "bannerUnitId": "00000000000000aa"})";
    ::setenv("FAKECALL_FIRST_SDK_KEY", "from-environment", 1);
    const ads::AdDeployment d = loadDeployment(file);
    ::unsetenv("FAKECALL_FIRST_SDK_KEY");
    std::filesystem::remove(file);
    EXPECT_EQ(d.firstSdkKey, "from-environment");
    EXPECT_EQ(d.bannerUnitId, "00000000000000aa");
}

TEST(DeploymentTest, FaultsAreNamed) {
    for (auto [text, message] :
         {std::pair{R"({"firstSdkKey": "k"})", "d.json: /bannerUnitId: missing"},
          std::pair{R"({"firstSdkKey": 5, "bannerUnitId": "b"})", "d.json: /firstSdkKey: expected a text"},
          std::pair{R"({"firstSdkKey": "k", "bannerUnitId": "b", "x": 1})", "d.json: /x: unknown key"}}) {
        try {
            parseDeployment(text, "d.json");
            ADD_FAILURE() << text;
        } catch (const AdSettingsError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
}

TEST(SdkKeyTest, FormAndMask) {
    const std::string good(86, 'a');
    struct Case {
        std::string key;
        bool wellFormed;
    };
    for (const Case& c : {Case{good, true}, Case{std::string(40, 'A') + std::string(40, '9') + "-_-_-_", true},
                          Case{std::string(85, 'a'), false}, Case{std::string(87, 'a'), false},
                          Case{std::string(85, 'a') + "=", false}, Case{"", false}})
        EXPECT_EQ(isWellFormedSdkKey(c.key), c.wellFormed) << c.key;

    const std::string key = "abcd" + std::string(82, 'z');
    EXPECT_EQ(maskKey(key), "abcd…(86 characters)");
    EXPECT_EQ(maskKey("short-secret"), "…(12 characters)") << "a short key shows nothing of itself";
}

}  // namespace
}  // namespace adsim
