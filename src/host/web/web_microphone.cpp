/*
 * Passes recording on to the page: open reports success before the browser has answered, so a
 * refusal surfaces only when drain next empties the waiting samples.
 */
#include "host/web/web_microphone.h"

#include "host/web/browser.h"

namespace host {

bool WebMicrophone::open(int sampleRate, std::string&) {
    fakecall_microphone_open(sampleRate);  // the browser may ask first: a refusal comes later, to drain
    open_ = true;
    return true;
}

void WebMicrophone::close() {
    if (!open_) return;
    fakecall_microphone_close();
    open_ = false;
}

bool WebMicrophone::drain(std::vector<float>& into, double, std::string& failure) {
    int n = 0;
    // At most 4096 samples a pass: 5000 waiting could come as 4096, then 904. Samples already
    // appended stay in the caller's buffer even when a failure ends the loop.
    while ((n = fakecall_microphone_take(block_.data(), static_cast<int>(block_.size()))) > 0)
        into.insert(into.end(), block_.begin(), block_.begin() + n);
    if (n == static_cast<int>(browser::MicrophoneTake::Refused)) failure = "the browser was not allowed to use it";
    else if (n == static_cast<int>(browser::MicrophoneTake::Failed)) failure = "the browser found none it could open";
    else return true;
    return false;
}

}  // namespace host
