/*
 * Draws the simulated ads from the state that SimulatedAds reports, read afresh in each call, and
 * offers their close control as the overlay's single button. Rectangles arrive as fractions of the
 * screen and pass through reference units to output pixels. Input goes the other way: a press or
 * Escape becomes a tap at the close control's middle, in fractions again. The digest in look() has
 * to cover whatever the drawing functions show, or a change on the screen would leave it the same.
 */
#include "host/sdl_ui/ad_overlay.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <iterator>

namespace host {

namespace {

// Fractions of the screen become reference units: a width of 0.5 is half of kReferenceWidth.
Rect toReference(const engine::Rect& r) {
    return {r.x * kReferenceWidth, r.y * kReferenceHeight, r.width * kReferenceWidth, r.height * kReferenceHeight};
}

// The debugger is asked first because it is drawn last, over a full-screen ad. While it is open,
// an ad below cannot be closed through this overlay. The pointer leads into the ads' own screen
// state, so use it at once and do not keep it.
const engine::Rect* closeControl(const adsim::AdScreen& screen) {
    if (screen.debugger) return &screen.debugger->closeControl;
    if (screen.fullScreen && screen.fullScreen->closable) return &screen.fullScreen->closeControl;
    return nullptr;
}

constexpr engine::Color kInk{0.1f, 0.1f, 0.12f, 1.0f};
constexpr engine::Color kCloseFill{0.25f, 0.25f, 0.3f, 1.0f};

// text: reused for the line written, so that steady frames allocate nothing.
void drawBanner(Canvas& canvas, const adsim::BannerStrip& banner, std::string& text) {
    const Rect r = toViewport(toReference(banner.rect), canvas);
    canvas.fill(r, banner.background);
    // assign and append write into the string's existing memory; building a new string here would
    // allocate in each frame.
    text.assign("Ad · ").append(banner.label);
    canvas.text(text, r, {.size = 36 * canvas.unit(), .color = kInk});
}

void drawFullScreen(Canvas& canvas, const adsim::FullScreenAd& ad, int pressed) {
    const float u = canvas.unit();
    const Viewport& v = canvas.viewport();
    const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
    const bool rewarded = ad.kind == adsim::FullScreenAd::Kind::Rewarded;
    canvas.fill({0, 0, w, h},
                rewarded ? engine::Color{0.12f, 0.08f, 0.22f, 1.0f} : engine::Color{0.06f, 0.14f, 0.2f, 1.0f});
    // The texts start at a share of the height but are sized in units: with h 2000 and u 1 the
    // headline spans 720 to 860 and the detail starts at 880.
    canvas.text(ad.headline, {60 * u, 0.36f * h, w - 120 * u, 140 * u}, {.size = 72 * u, .bold = true});
    canvas.text(ad.detail, {60 * u, 0.36f * h + 160 * u, w - 120 * u, 200 * u},
                {.size = 44 * u, .color = {0.85f, 0.87f, 0.9f, 1.0f}});
    // In pixels, for the countdown text; drawOverlayButton below is given the same rectangle in
    // reference units instead.
    const Rect close = toViewport(toReference(ad.closeControl), canvas);
    if (ad.closable) {
        // Index 0 is the close control, the one entry buttons() can hold.
        drawOverlayButton(canvas, {toReference(ad.closeControl), "X"}, pressed == 0, kCloseFill, engine::kWhite);
    } else {
        // Rounded up, so 4.2 shows 5 and 0.3 shows 1; a 0 appears only once no time is left.
        // look() must round the same way.
        const int seconds = static_cast<int>(std::ceil(ad.secondsUntilClosable));
        canvas.text(std::to_string(seconds), close, {.size = 52 * u, .bold = true});
    }
}

// lines: reused for the lines written.
void drawDebugger(Canvas& canvas, const adsim::DebuggerPanel& panel, int pressed, std::vector<std::string>& lines) {
    const float u = canvas.unit();
    const Viewport& v = canvas.viewport();
    const float w = static_cast<float>(v.width), h = static_cast<float>(v.height);
    // Opaque over the whole viewport, so a banner or ad drawn before it does not show through.
    canvas.fill({0, 0, w, h}, {0.96f, 0.96f, 0.97f, 1.0f});
    canvas.text("Mediation debugger", {60 * u, 40 * u, w - 300 * u, 100 * u},
                {.size = 56 * u, .color = kInk, .align = Align::Left, .bold = true});
    drawOverlayButton(canvas, {toReference(panel.closeControl), "X"}, pressed == 0, kCloseFill, engine::kWhite);
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    constexpr std::size_t kHeaderLines = 5;
    // Kept strings still hold the last frame's text, so each line below is assigned or cleared
    // before it is appended to.
    lines.resize(kHeaderLines + panel.units.size());
    lines[0].assign("SDK key: ").append(panel.maskedSdkKey);
    lines[1].assign("Initialised: ").append(yes(panel.initialized));
    lines[2].assign("Age-restricted user: ").append(yes(panel.ageRestrictedUser));
    lines[3].assign("Do not sell: ").append(yes(panel.doNotSell));
    // An empty line that parts the header from the units; the loop below still moves y on for it.
    lines[4].clear();
    for (std::size_t i = 0; i < panel.units.size(); ++i) {
        const adsim::DebuggerUnit& unit = panel.units[i];
        std::string& line = lines[kHeaderLines + i];
        line.clear();
        fmt::format_to(std::back_inserter(line), "{}  {}  {}", unit.unitId, unit.kind,
                       adsim::unitStateName(unit.state));
        // The code follows in brackets for a failed unit only; for other states the line ends with
        // the state's name.
        if (unit.state == adsim::UnitState::Failed) fmt::format_to(std::back_inserter(line), " ({})", unit.errorCode);
    }
    float y = 180 * u;
    for (const auto& line : lines) {
        canvas.text(line, {60 * u, y, w - 120 * u, 60 * u}, {.size = 38 * u, .color = kInk, .align = Align::Left});
        y += 64 * u;
    }
}

// FNV-1a over what is drawn.
class Digest {
public:
    Digest& add(std::string_view text) {
        for (char c : text) mix(static_cast<unsigned char>(c));
        // The byte 0xff occurs in no UTF-8 text, so the end mark cannot be mistaken for a
        // character.
        mix(0xff);  // ends the field: "ab","c" differs from "a","bc"
        return *this;
    }
    Digest& add(float v) {
        // The float's bit pattern is hashed, not its rounded value: the smallest change of a
        // position or colour gives other input.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return add(bits);
    }
    Digest& add(int v) { return add(static_cast<std::uint32_t>(v)); }
    Digest& add(std::uint32_t bits) {
        // Lowest byte first by shifting, whatever the processor's byte order: 0x01020304 is mixed
        // as 04, 03, 02, 01.
        for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(bits >> (8 * i)));
        return *this;
    }
    Digest& add(const engine::Rect& r) { return add(r.x).add(r.y).add(r.width).add(r.height); }
    Digest& add(engine::Color c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    std::uint64_t value() const { return hash_; }

private:
    // The product wraps modulo 2 to the 64th, which is well defined for unsigned numbers and part
    // of the hash.
    void mix(unsigned char byte) { hash_ = (hash_ ^ byte) * 1099511628211ull; }
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t AdOverlay::look() const {
    const adsim::AdScreen& screen = ads_.screen();
    Digest d;
    // The leading 1, 2 or 3 tells the parts apart, so that a banner's fields are not taken for
    // those of an ad or the panel.
    if (const auto& b = screen.banner) d.add(1).add(b->label).add(b->background).add(b->rect);
    if (const auto& f = screen.fullScreen) {
        d.add(2).add(static_cast<int>(f->kind)).add(f->headline).add(f->detail).add(f->closeControl);
        d.add(f->closable ? 1 : 0);
        // Whole seconds, as drawn: 4.8 and 4.2 both add 5, so the digest holds still between two
        // steps of the countdown. Once the ad is closable the time is not shown and is left out.
        if (!f->closable) d.add(static_cast<int>(std::ceil(f->secondsUntilClosable)));
    }
    if (const auto& p = screen.debugger) {
        d.add(3)
            .add(p->closeControl)
            .add(p->maskedSdkKey)
            .add(p->initialized ? 1 : 0)
            .add(p->ageRestrictedUser ? 1 : 0)
            .add(p->doNotSell ? 1 : 0);
        for (const adsim::DebuggerUnit& u : p->units)
            d.add(u.unitId).add(u.kind).add(static_cast<int>(u.state)).add(u.errorCode);
    }
    return d.value();
}

bool AdOverlay::modal() const {
    const adsim::AdScreen& screen = ads_.screen();
    return screen.fullScreen || screen.debugger;
}

void AdOverlay::draw(Canvas& canvas, int pressed) {
    const adsim::AdScreen& screen = ads_.screen();
    // Later ones cover earlier ones; closeControl() relies on the debugger being on top.
    if (screen.banner) drawBanner(canvas, *screen.banner, text_);
    if (screen.fullScreen) drawFullScreen(canvas, *screen.fullScreen, pressed);
    if (screen.debugger) drawDebugger(canvas, *screen.debugger, pressed, lines_);
}

std::span<const OverlayButton> AdOverlay::buttons() const {
    // The span returned looks into this vector, so the next call to buttons() invalidates it.
    buttons_.clear();
    if (const engine::Rect* close = closeControl(ads_.screen())) buttons_.push_back({toReference(*close), "X"});
    return buttons_;
}

void AdOverlay::activate(int index) {
    // Looked up again, since the control may have gone after buttons() was last asked.
    const engine::Rect* close = closeControl(ads_.screen());
    if (index != 0 || !close) return;
    // The ads receive the tap in fractions of the screen: a control at x 0.9 with width 0.08 is
    // tapped at 0.94.
    ads_.tap(close->x + close->width / 2, close->y + close->height / 2);
}

void AdOverlay::key(Key key) {
    // Through activate(), so Escape does nothing while an ad still counts down.
    if (key == Key::Escape) activate(0);
}

}  // namespace host
