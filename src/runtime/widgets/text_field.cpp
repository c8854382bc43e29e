/*
 * Editing of a single text field, and the routing of keyboard input to the one that has focus.
 * Text enters through type(), which filters it and keeps it within the character limit, so text_
 * stays valid UTF-8 and caret_ a byte offset at the start of a character or at the end. Changes to
 * text, caret or focus finish with show(), which rewrites the label. TextInput holds the focused
 * field and passes typing and edit keys on to it.
 */
#include "runtime/widgets/text_field.h"

#include <fmt/format.h>

#include <algorithm>

namespace runtime {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 character at text[at], or 0 when there is none.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) return 1;
    // Leads C0 and C1 could only begin overlong forms, and those above F4 only values past
    // U+10FFFF, so they are refused at once. For E2 82 AC the value grows from 2 to 0x82 to
    // 0x20AC, with length 3.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07;
    else return 0;
    // Must precede the loop, which would otherwise read past the end of a character that is cut
    // off.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!continuation(byte(i))) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return 0;
    return length;
}

bool isControl(std::string_view character) {
    const auto c = static_cast<unsigned char>(character[0]);
    // Tab and line breaks fall in this range too, so they are dropped from typed text.
    if (character.size() == 1) return c < 0x20 || c == 0x7F;
    return character.size() == 2 && c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;  // C1 controls
}

std::string refuseMaxCharacters(const int& max) {
    if (max >= 1 && max <= RuntimeTextField::kMaxCharacters) return {};
    return fmt::format("maxCharacters {} is outside 1 to {}", max, RuntimeTextField::kMaxCharacters);
}

}  // namespace

std::string typeableText(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        if (length == 0) {
            // Skipping a single byte lets reading resume at the next valid character: 61 FF 62
            // becomes "ab".
            ++at;
            continue;
        }
        const std::string_view character = text.substr(at, length);
        if (!isControl(character)) out += character;
        at += length;
    }
    return out;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    // Counts the bytes that begin a character, which is exact only for valid UTF-8.
    for (const char c : text) count += continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Characters of four bytes lie above U+FFFF and take a surrogate pair in UTF-16, hence 2.
        units += continuation(byte) ? 0 : byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::size_t byteOffsetOfUtf16(std::string_view text, std::size_t units) {
    std::size_t at = 0;
    for (std::size_t counted = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        counted += lead >= 0xF0 ? 2 : 1;
        // An offset inside a surrogate pair falls back to the character's start: with "a", a
        // four-byte character and "b", 2 units give byte 1 and 3 units give byte 5. Units past the
        // end give the text's size.
        if (counted > units) break;
        do ++at;
        while (at < text.size() && continuation(static_cast<unsigned char>(text[at])));
    }
    return at;
}

void RuntimeTextField::describe(engine::ClassBuilder<RuntimeTextField>& c) {
    c.setting("label", &RuntimeTextField::label_);
    c.setting("text", &RuntimeTextField::text_);
    c.setting("placeholder", &RuntimeTextField::placeholder_);
    c.setting("maxCharacters", &RuntimeTextField::maxCharacters_, refuseMaxCharacters);
    c.choice(
        "input", &RuntimeTextField::input_,
        {{"text", FieldInput::Text}, {"pictureFile", FieldInput::PictureFile}, {"soundFile", FieldInput::SoundFile}});
    c.operation("focus", &RuntimeTextField::focus);
}

// The setting writes text_ directly, so it is passed through setText() here to be filtered and cut
// to the limit.
void RuntimeTextField::onCreate() { setText(std::move(text_)); }

void RuntimeTextField::setText(std::string text) {
    text_.clear();
    caret_ = 0;
    type(text);
    show();
}

void RuntimeTextField::focus() { engine().service<TextInput>().focus(selfRef<RuntimeTextField>()); }

void RuntimeTextField::blur() {
    focused_ = false;
    show();
}

void RuntimeTextField::type(std::string_view utf8) {
    const std::string typed = typeableText(utf8);
    const auto limit = static_cast<std::size_t>(maxCharacters_);
    // The min keeps the unsigned subtraction from wrapping should the text ever exceed the limit.
    std::size_t room = limit - std::min(characterCount(text_), limit);
    std::size_t end = 0;
    // Takes whole characters while there is room and drops the rest. With a limit of 5 and 4
    // characters present, typing "é!" inserts only the two bytes of "é". The length is never 0
    // here, because typed has already been filtered.
    for (; end < typed.size() && room > 0; --room) end += characterLength(typed, end);
    text_.insert(caret_, typed, 0, end);
    caret_ += end;
    show();
}

void RuntimeTextField::placeCaret(std::size_t at) {
    // An offset past the end is clamped, and one inside a character moves back to its first byte,
    // so that later inserts and erases cannot split it.
    caret_ = std::min(at, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && continuation(static_cast<unsigned char>(text_[caret_]))) --caret_;
    show();
}

const RuntimeText* RuntimeTextField::labelText() const { return dynamic_cast<const RuntimeText*>(label_.get()); }

void RuntimeTextField::edit(EditKey key) {
    auto previous = [&] {
        // Needs caret_ above 0, or the subtraction wraps; both callers return early at 0.
        std::size_t at = caret_ - 1;
        while (at > 0 && continuation(static_cast<unsigned char>(text_[at]))) --at;
        return at;
    };
    switch (key) {
        case EditKey::Backspace:
            if (caret_ == 0) return;
            {
                const std::size_t start = previous();
                text_.erase(start, caret_ - start);
                caret_ = start;
            }
            break;
        case EditKey::Left:
            if (caret_ == 0) return;
            caret_ = previous();
            break;
        case EditKey::Right:
            if (caret_ == text_.size()) return;
            caret_ += characterLength(text_, caret_);
            break;
    }
    show();
}

void RuntimeTextField::show() {
    engine::Text* label = label_.get();
    if (!label) return;
    // The caret mark goes only into the label, never into text_. A focused field that is empty
    // shows the mark alone, without the placeholder.
    if (focused_) label->setText(text_.substr(0, caret_).append(kCaretMark).append(text_.substr(caret_)));
    else label->setText(text_.empty() ? placeholder_ : text_);
}

void TextInput::focus(engine::Ref<RuntimeTextField> field) {
    RuntimeTextField* previous = field_.get();
    field_ = field;
    // Focusing the same field again skips the blur but still moves the caret to the end.
    if (previous && previous != field.get()) previous->blur();
    field->focused_ = true;
    field->caret_ = field->text_.size();  // until the host places it where the tap was
    field->show();
}

bool TextInput::type(std::string_view utf8) {
    RuntimeTextField* field = field_.get();
    if (field) field->type(utf8);
    // True means that a field has focus, even if it was full and took nothing.
    return field != nullptr;
}

bool TextInput::edit(EditKey key) {
    RuntimeTextField* field = field_.get();
    if (field) field->edit(key);
    return field != nullptr;
}

}  // namespace runtime
