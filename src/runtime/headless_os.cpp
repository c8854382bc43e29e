#include "runtime/headless_os.h"

namespace runtime {

void HeadlessPermissions::request(std::string_view permission) {
    requests_.emplace_back(permission);
    pending_.emplace_back(permission);
}

void HeadlessPermissions::answerPending() {
    for (const std::string& p : pending_) {
        if (!answered_.insert(p).second) continue;
        if (answer_) granted_.insert(p);
    }
    pending_.clear();
}

void RecordingShareSheet::show(const engine::ShareRequest& request) {
    shown_.push_back(request);
    if (request.text.empty()) log_.warning("share sheet: nothing to share (empty text)");
}

void RecordingAddressOpener::open(std::string_view address) {
    opened_.emplace_back(address);
    if (address.empty()) log_.warning("address opener: no address to open (empty text)");
}

}  // namespace runtime
