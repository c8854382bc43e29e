#include "host/web/web_microphone.h"

#include "host/web/browser.h"

namespace host {

bool WebMicrophone::open(int sampleRate, std::string&) {
    fakecall_microphone_open(sampleRate);  // a refusal comes later, in the console: nothing is recorded
    open_ = true;
    return true;
}

void WebMicrophone::close() {
    if (!open_) return;
    fakecall_microphone_close();
    open_ = false;
}

void WebMicrophone::drain(std::vector<float>& into, double) {
    for (int n; (n = fakecall_microphone_take(block_.data(), static_cast<int>(block_.size()))) > 0;)
        into.insert(into.end(), block_.begin(), block_.begin() + n);
}

}  // namespace host
