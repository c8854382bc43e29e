// What a phone's notch, rounded corners and home bar take from each edge of the screen.
#pragma once

namespace runtime {

struct ScreenInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;  // pixels
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

}  // namespace runtime
