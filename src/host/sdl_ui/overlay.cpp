/*
 * Maps key names and SDL key events to the keys overlays handle, and draws the pieces overlays
 * share. A button's reference rectangle is scaled once, and its background and label are both
 * drawn in the result.
 */
#include "host/sdl_ui/overlay.h"

namespace host {

std::optional<Key> keyByName(std::string_view name) {
    if (name == "Escape") return Key::Escape;
    if (name == "Return") return Key::Return;
    if (name == "Backspace") return Key::Backspace;
    if (name == "Left") return Key::Left;
    if (name == "Right") return Key::Right;
    return std::nullopt;
}

std::optional<Key> keyPressed(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return std::nullopt;
    const SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_BACKSPACE) return Key::Backspace;
    if (k == SDLK_LEFT) return Key::Left;
    if (k == SDLK_RIGHT) return Key::Right;
    // The editing keys have already returned, so holding Backspace keeps reporting it, while a
    // held Escape or Return counts once.
    if (e.key.repeat) return std::nullopt;
    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) return Key::Escape;
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) return Key::Return;
    return std::nullopt;
}

Rect toViewport(Rect reference, const Canvas& canvas) {
    const float u = canvas.unit();
    const Rect& frame = canvas.viewport().frame;
    return {frame.x + reference.x * u, frame.y + reference.y * u, reference.width * u, reference.height * u};
}

void drawOverlayButton(Canvas& canvas, const OverlayButton& button, bool pressed, engine::Color fill,
                       engine::Color label) {
    const Rect r = toViewport(button.rect, canvas);
    const float shade = pressed ? 0.7f : 1.0f;  // the pressed look: darker
    canvas.fillRounded(r, r.height / 2, {fill.r * shade, fill.g * shade, fill.b * shade, fill.a});
    // The rectangle is already scaled but the text size is not: at a unit of 0.5 it becomes 22.
    canvas.text(button.label, r, {.size = 44 * canvas.unit(), .color = label, .bold = true});
}

void drawScrim(Canvas& canvas) {
    const Viewport& v = canvas.viewport();
    // Spans the whole viewport rather than its frame, so the surroundings darken too.
    canvas.fill({0, 0, static_cast<float>(v.width), static_cast<float>(v.height)}, {0, 0, 0, 0.55f});
}

}  // namespace host
