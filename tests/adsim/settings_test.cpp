// The simulated networks' settings file and the deployment file: values read, faults named by
// file and JSON path, the key's form and its mask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "adsim/deployment_config.h"
#include "adsim/network_settings.h"
#include "support/temp_dir.h"

namespace adsim {
namespace {

// Checks the parsers of the simulated networks' settings and of the deployment data. Good input
// must yield the written values or the defaults. Faulty input must raise AdSettingsError with a
// message that names the file and the JSON path, or the environment variable. Tables of bad texts
// drive most checks, while the deployment tests write a temporary file and set variables for one
// scope at a time. The last test covers the form of the SDK key and its masked display.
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
    // u3 states its own fill rate of 0 but no load latency, so it gets the 2 s of the default unit
    // and not the built-in value.
    const UnitBehaviour& u3 = s.firstSdk.behaviourOf("u3");
    EXPECT_EQ(u3.fillRate, 0.0);
    EXPECT_EQ(u3.loadLatencySeconds, 2.0);
    EXPECT_EQ(u3.loadErrorCode, 101);
    EXPECT_EQ(u3.displayFailureRate, 0.2);
    EXPECT_EQ(u3.displayErrorCode, 7);
    // A unit that the file does not list behaves as the default unit.
    EXPECT_EQ(s.firstSdk.behaviourOf("other").fillRate, 0.5);
    EXPECT_EQ(s.secondSdk.interstitial.fillRate, 0.75);
    // An empty object is a valid file: each value has a default, and loads then always fill.
    EXPECT_EQ(parseAdNetworkSettings("{}", "empty.json").firstSdk.defaultUnit.fillRate, 1.0);
}

// A faulty settings text and the message expected for it.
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
        // Reached only if nothing was thrown, as the parser must refuse each of these texts.
        FAIL() << "accepted";
    } catch (const AdSettingsError& e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the message, such as the JSON library's own wording, stays free.
        EXPECT_EQ(std::string(e.what()).rfind(std::string("ads.json: ") + GetParam().message, 0), 0u) << e.what();
    }
}

// The large seeds guard against narrowing before the range check: 4294967297 is 2^32 + 1 and would
// wrap to 1 in 32 bits, and 18446744073709551615 would become -1 if read as signed. Paths follow
// JSON Pointer, where a slash in a key is written ~1 and a tilde ~0, so a/b~c becomes a~1b~0c. A
// number too large for a double, 1e999, counts as invalid JSON and has no path.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkSettingsErrors,
    ::testing::Values(BadFile{"{", "not valid JSON: "}, BadFile{R"({"seed": 1e999})", "not valid JSON: "},
                      BadFile{"[]", "/: expected an object"}, BadFile{R"({"sead": 1})", R"(/sead: unknown key "sead")"},
                      BadFile{R"({"seed": -1})", "/seed: -1 is outside 0..4294967295"},
                      BadFile{R"({"seed": 4294967297})", "/seed: 4294967297 is outside 0..4294967295"},
                      BadFile{R"({"seed": 18446744073709551615})", "/seed: 18446744073709551615 is outside"},
                      BadFile{R"({"seed": 1.5})", "/seed: expected a whole number"},
                      BadFile{R"({"firstSdk": {"units": {"u1": {"fillRate": 1.5}}}})",
                              "/firstSdk/units/u1/fillRate: 1.5 is outside 0..1"},
                      BadFile{R"({"firstSdk": {"units": {"a/b~c": {"fillRate": 2}}}})",
                              "/firstSdk/units/a~1b~0c/fillRate: 2 is outside"},
                      BadFile{R"({"firstSdk": {"units": []}})", "/firstSdk/units: expected an object"},
                      BadFile{R"({"firstSdk": {"defaultUnit": {"loadLatencySeconds": "1"}}})",
                              "/firstSdk/defaultUnit/loadLatencySeconds: expected a number"},
                      BadFile{R"({"firstSdk": {"defaultUnit": {"loadErrorCode": 10000000000}}})",
                              "/firstSdk/defaultUnit/loadErrorCode: 10000000000 is outside -2147483648..2147483647"},
                      BadFile{R"({"secondSdk": {"interstitial": {"loadErrorCode": 1.5}}})",
                              "/secondSdk/interstitial/loadErrorCode: expected a whole number"},
                      BadFile{R"({"secondSdk": {"banner": {}}})", R"(/secondSdk/banner: unknown key "banner")"}));

// Reads the file from the source tree, so an edit that breaks the sample fails here.
TEST(AdNetworkSettingsTest, TheProjectsSampleFileLoads) {
    const AdNetworkSettings s =
        loadAdNetworkSettings(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "simulated-ads.json");
    EXPECT_GT(s.firstSdk.defaultUnit.fillRate, 0.0);
}

TEST(AdNetworkSettingsTest, MissingFileIsNamed) {
    // The inner handler checks the text and throws again, so the outer check still fails if no
    // exception, or one of another type, comes.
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
    // Parses the text directly instead of loading the file, so variables set in the environment
    // cannot replace the values under test.
    const ads::AdDeployment d = parseDeployment(
        [] {
            std::ifstream in(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json");
            // Reads the whole file. If it cannot be opened the text is empty, which is not valid
            // JSON, and the test fails.
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        "deployment.json");
    EXPECT_TRUE(isWellFormedSdkKey(d.firstSdkKey));
    EXPECT_EQ(d.bannerUnitId.size(), 16u);
    EXPECT_EQ(d.bannerUnitId.find_first_not_of("0123456789abcdef"), std::string::npos);
}

const std::string kKey = "fakecall-test-key_" + std::string(68, 'k');  // 86 characters of the key's form

// The values are inserted without escaping, so they must not contain quotes or backslashes.
std::string deploymentFile(const std::string& key, const std::string& unit) {
    return R"({"firstSdkKey": ")" + key + R"(", "bannerUnitId": ")" + unit + R"("})";
}

// Sets an environment variable for one scope.
class ScopedVariable {
public:
    // The 1 replaces a value already set. The environment keeps its own copy, so a temporary
    // string may be passed.
    ScopedVariable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
    // Runs even when a test leaves its scope early, so the value does not leak into the next case.
    ~ScopedVariable() { ::unsetenv(name_); }
    // A copy would unset the variable when it ends, while the original is still in scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
};

// Gives each test a deployment file of its own, in a new temporary directory, with a key and a
// unit that are both well formed.
class DeploymentFile : public ::testing::Test {
protected:
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    void SetUp() override { std::ofstream(file) << deploymentFile(std::string(86, 'f'), "00000000000000aa"); }
    void TearDown() override { std::filesystem::remove_all(file.parent_path()); }
    const std::filesystem::path file = testing_support::makeTempDir("fakecall-deployment") / "deployment.json";
};

TEST_F(DeploymentFile, TheEnvironmentOverridesTheFile) {
    const ScopedVariable key("FAKECALL_FIRST_SDK_KEY", kKey);
    const ads::AdDeployment d = loadDeployment(file);
    EXPECT_EQ(d.firstSdkKey, kKey);
    // Each variable replaces its own value alone: the unit, for which no variable is set here,
    // still comes from the file.
    EXPECT_EQ(d.bannerUnitId, "00000000000000aa");
}

// A variable that is set but empty is refused and does not fall back to the file's value. The
// message gives the reason, and at most the length, without quoting the value.
TEST_F(DeploymentFile, AnEnvironmentValueOutOfItsFormIsRefusedNamingTheVariableNotTheValue) {
    struct Case {
        const char* variable;
        std::string value;
        const char* message;
    };
    const char* unitForm = "FAKECALL_BANNER_UNIT_ID: expected 16 lower-case hexadecimal digits; ";
    const char* keyForm = "FAKECALL_FIRST_SDK_KEY: expected 86 letters, digits, '-' and '_'; ";
    // Length is judged before characters. The second value holds a line break and an escape
    // sequence but is reported for its 17 characters; the third has exactly 16 and so reaches the
    // character check, as do the upper-case digits. The key loses one character and gains an
    // equals sign, which keeps it at 86.
    for (const Case& c : {Case{"FAKECALL_BANNER_UNIT_ID", "", "it is empty"},
                          Case{"FAKECALL_BANNER_UNIT_ID", "f69bdb69\n\x1b[2J42b4", "its length is 17"},
                          Case{"FAKECALL_BANNER_UNIT_ID", "\x1b[31mf69bdb69424", "it holds another character"},
                          Case{"FAKECALL_BANNER_UNIT_ID", "F69BDB6942B484F2", "it holds another character"},
                          Case{"FAKECALL_BANNER_UNIT_ID", std::string(100000, 'a'), "its length is 100000"},
                          Case{"FAKECALL_FIRST_SDK_KEY", "", "it is empty"},
                          Case{"FAKECALL_FIRST_SDK_KEY", kKey.substr(1) + "=", "it holds another character"}}) {
        const ScopedVariable set(c.variable, c.value);
        try {
            loadDeployment(file);
            // Cut to 40 characters because one of the values is 100000 long.
            ADD_FAILURE() << c.variable << " accepted: " << c.value.substr(0, 40);
        } catch (const AdSettingsError& e) {
            // One side must be a std::string, as comparing two character pointers would compare
            // addresses and not text.
            const std::string form = c.variable == std::string("FAKECALL_BANNER_UNIT_ID") ? unitForm : keyForm;
            // The whole message is compared, so any part of the value in it would fail the test.
            EXPECT_EQ(e.what(), form + c.message);
        }
    }
}

TEST(DeploymentTest, FaultsAreNamed) {
    const std::string unit = "f69bdb6942b484f2";
    // The order of the checks shows in the cases. In the last one the unknown key x is reported
    // although both values are also out of form, and a missing entry is reported at the root path.
    // A number in place of the key is a fault of type, found before its form is judged.
    for (auto [text, message] :
         {std::pair<std::string, std::string>{"{", "d.json: not valid JSON: "},
          {R"({"firstSdkKey": 1e999})", "d.json: not valid JSON: "},
          {R"({"firstSdkKey": "k"})",
           "d.json: /firstSdkKey: expected 86 letters, digits, '-' and '_'; its length is 1"},
          {R"({"firstSdkKey": ")" + kKey + R"("})", R"(d.json: /: missing "bannerUnitId")"},
          {R"({"firstSdkKey": 5, "bannerUnitId": "b"})", "d.json: /firstSdkKey: expected a text"},
          {deploymentFile(kKey, ""), "d.json: /bannerUnitId: expected 16 lower-case hexadecimal digits; it is empty"},
          {deploymentFile(kKey, unit + "0"),
           "d.json: /bannerUnitId: expected 16 lower-case hexadecimal digits; its length is 17"},
          {R"({"firstSdkKey": "k", "bannerUnitId": "b", "x": 1})", R"(d.json: /x: unknown key "x")"}}) {
        try {
            parseDeployment(text, "d.json");
            ADD_FAILURE() << text;
        } catch (const AdSettingsError& e) {
            // Compares only as many characters as the expected text has, since the JSON library
            // adds its own details to some messages.
            EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message);
        }
    }
}

TEST(SdkKeyTest, FormAndMask) {
    const std::string good(86, 'a');
    struct Case {
        std::string key;
        bool wellFormed;
    };
    // The second key has 40 + 40 + 6 = 86 characters and uses upper case, digits and both signs.
    // The others miss the length by one on either side, hold a character outside the set, or are
    // empty.
    for (const Case& c : {Case{good, true}, Case{std::string(40, 'A') + std::string(40, '9') + "-_-_-_", true},
                          Case{std::string(85, 'a'), false}, Case{std::string(87, 'a'), false},
                          Case{std::string(85, 'a') + "=", false}, Case{"", false}})
        EXPECT_EQ(isWellFormedSdkKey(c.key), c.wellFormed) << c.key;

    const std::string key = "abcd" + std::string(82, 'z');
    // The mask keeps the first four characters, enough to tell keys apart, and replaces the rest
    // by the total length: 4 + 82 = 86.
    EXPECT_EQ(maskKey(key), "abcd…(86 characters)");
    EXPECT_EQ(maskKey("short-secret"), "…(12 characters)") << "a short key shows nothing of itself";
}

}  // namespace
}  // namespace adsim
