/*
 * Turns a JSON text or file, then two environment variables, into an AdDeployment whose values
 * have passed a check of length and characters. A Form holds such a check as data, so the file,
 * the environment and isWellFormedSdkKey() all apply the same rule. A refused value is reported by
 * its expected form and the reason.
 */
#include "adsim/deployment_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "adsim/network_settings.h"

namespace adsim {

namespace {

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kBannerUnitLength = 16;
constexpr std::size_t kMaxDeploymentBytes = std::size_t{64} << 10;

bool isKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool isLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// A deployment value's documented form. fault() says what is wrong without repeating the value:
// the key is a secret, and a bad value may hold control characters.
struct Form {
    std::size_t length;
    bool (*character)(char);
    const char* description;

    // An empty result means the value fits. Only the first reason found is given: a 15-character
    // banner unit yields "its length is 15" even if it also holds an upper-case letter.
    std::string fault(std::string_view value) const {
        std::string why;
        if (value.empty()) why = "it is empty";
        else if (value.size() != length) why = fmt::format("its length is {}", value.size());
        else if (!std::all_of(value.begin(), value.end(), character)) why = "it holds another character";
        else return {};
        return fmt::format("expected {}; {}", description, why);
    }
};

constexpr Form kSdkKeyForm{kSdkKeyLength, isKeyCharacter, "86 letters, digits, '-' and '_'"};
constexpr Form kBannerUnitForm{kBannerUnitLength, isLowerHexDigit, "16 lower-case hexadecimal digits"};

std::string readValue(const checked_json::Cursor& root, std::string_view key, const Form& form) {
    const checked_json::Cursor value = root[key];
    const std::string text = value.text();
    if (const std::string fault = form.fault(text); !fault.empty()) value.fail(fault);
    return text;
}

// The variable's value when it is set; a value not in the form is refused naming the variable.
void override(std::string& value, const char* variable, const Form& form) {
    const char* set = std::getenv(variable);
    // A variable set to an empty string counts as set: it is refused as empty, not ignored.
    if (!set) return;
    if (const std::string fault = form.fault(set); !fault.empty())
        throw AdSettingsError(fmt::format("{}: {}", variable, fault));
    value = set;
}

}  // namespace

ads::AdDeployment parseDeployment(std::string_view text, const std::string& fileName) {
    const checked_json::Document document(text, fileName);
    const checked_json::Cursor root = document.root();
    root.allowOnly({"firstSdkKey", "bannerUnitId"});
    return {readValue(root, "firstSdkKey", kSdkKeyForm), readValue(root, "bannerUnitId", kBannerUnitForm)};
}

ads::AdDeployment loadDeployment(const std::filesystem::path& file) {
    // The file has to pass on its own first: a bad key in it throws even when the variable would
    // replace that key.
    ads::AdDeployment deployment = parseDeployment(checked_json::readFile(file, kMaxDeploymentBytes), file.string());
    override(deployment.firstSdkKey, "FAKECALL_FIRST_SDK_KEY", kSdkKeyForm);
    override(deployment.bannerUnitId, "FAKECALL_BANNER_UNIT_ID", kBannerUnitForm);
    return deployment;
}

bool isWellFormedSdkKey(std::string_view key) { return kSdkKeyForm.fault(key).empty(); }

std::string maskKey(std::string_view key) {
    // A 15-character key gives only its count, a 16-character one its first four characters too.
    const std::string_view shown = key.size() >= 16 ? key.substr(0, 4) : std::string_view{};
    return fmt::format("{}…({} characters)", shown, key.size());
}

}  // namespace adsim
