// Shared value types of the engine: colours, 3-vectors, points and handles.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Four channels, each nominally 0..1. White is (1, 1, 1, 1).
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    friend bool operator==(const Color& x, const Color& y);
};

// A point on a screen, x to the right, y down; in pixels unless a declaration says otherwise.
struct Point {
    float x = 0.0f, y = 0.0f;
};

// A rectangle on a screen: its top-left corner, then its size; in the unit its declaration says.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    // The left and top edges are inside, the right and bottom ones outside.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Three components: a position, a local scale, or rotation angles in degrees.
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    friend bool operator==(const Vec3& x, const Vec3& y);
};

inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Squared distances below this count as equal (the single-precision product of 1e-5 and 1e-5).
inline constexpr float kEqualityEpsilonSquared = 9.99999944e-11f;

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// a + (b - a) * t per channel, with t clamped to 0..1 first.
inline Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Equal when the sum of the squared channel differences is below kEqualityEpsilonSquared.
inline bool operator==(const Color& x, const Color& y) {
    const float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
    return dr * dr + dg * dg + db * db + da * da < kEqualityEpsilonSquared;
}

inline bool operator==(const Vec3& p, const Vec3& q) {
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz < kEqualityEpsilonSquared;
}

// Refers to a scene object or a component: a slot and the generation it had. Generation 0 is empty.
struct Handle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool empty() const { return generation == 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

}  // namespace engine
