// The page's microphone (host.js): the browser's audio track, open only while recording.
#pragma once

#include <array>

#include "runtime/audio/microphone.h"

namespace host {

class WebMicrophone final : public runtime::MicrophoneDevice {
public:
    ~WebMicrophone() override { close(); }
    bool open(int sampleRate, std::string& failure) override;
    void close() override;
    bool drain(std::vector<float>& into, double frameSeconds, std::string& failure) override;

private:
    bool open_ = false;
    std::array<float, 4096> block_{};
};

}  // namespace host
