/*
 * Hands the runtime's share, address, vibration and screen requests straight to the page's
 * functions; an empty text or address is stopped here with a warning.
 */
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
    // A string_view need not end in a zero byte, which the C call relies on; the temporary string
    // lives until that call returns.
    fakecall_open_address(std::string(address).c_str());
}

void WebDeviceControls::vibrate(std::span<const int> patternMilliseconds) {
    fakecall_vibrate(patternMilliseconds.data(), static_cast<int>(patternMilliseconds.size()));
}

void WebDeviceControls::stopVibrating() { fakecall_stop_vibrating(); }

void WebDeviceControls::keepScreenOn(bool on) { fakecall_keep_screen_on(on ? 1 : 0); }

void WebDeviceControls::setFullScreen(bool on) { fakecall_set_full_screen(on ? 1 : 0); }

}  // namespace host
