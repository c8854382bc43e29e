#include "host/web/web_os.h"

#include <string>

#include "host/web/browser.h"

namespace host {

void WebShareSheet::show(const engine::ShareRequest& request) {
    if (request.text.empty()) {
        log_.warning("share sheet: nothing to share (empty text)");
        return;
    }
    fakecall_share(request.text.c_str());
}

void WebAddressOpener::open(std::string_view address) {
    if (address.empty()) {
        log_.warning("address opener: no address to open (empty text)");
        return;
    }
    fakecall_open_address(std::string(address).c_str());
}

}  // namespace host
