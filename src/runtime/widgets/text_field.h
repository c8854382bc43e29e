// Text fields and the one that has the keys. A field shows its text in a Text (its "label"): with
// a caret "|" where the next character goes while it has the keys, its placeholder while it is
// empty and has not. A tap (a button bound to "focus") gives it the keys, and the host, which
// knows where the text is drawn, puts the caret at the character boundary nearest the tap; the
// host hands it what the user types (SDL's text input, the page's <input>, a replay's "type").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/class_info.h"
#include "platform/engine/widgets.h"
#include "runtime/widgets/widgets.h"

namespace runtime {

enum class EditKey { Backspace, Left, Right };

// What a field holds, for a host that offers more than typing: a file chooser of pictures or
// sounds on the page, whose chosen file's path the field then gets.
enum class FieldInput { Text, PictureFile, SoundFile };

// Settings: "label" (the Text that shows it; none: nothing shown), "text" (empty), "placeholder"
// (empty), "maxCharacters" (1 to RuntimeText's limit, which is also the default), "input"
// ("text", "pictureFile" or "soundFile"; text). Operation: "focus".
class RuntimeTextField final : public engine::TextField {
public:
    static constexpr int kMaxCharacters = static_cast<int>(RuntimeText::kMaxTextCharacters);
    // What the label shows at the caret while the field has the keys.
    static constexpr std::string_view kCaretMark = "|";

    static void describe(engine::ClassBuilder<RuntimeTextField>& c);

    const std::string& text() const override { return text_; }
    void setText(std::string text) override;
    void focus() override;

    // Inserts at the caret what of utf8 fits in the limit, whole characters only; bytes that are
    // not UTF-8, and control characters, are left out.
    void type(std::string_view utf8);
    void edit(EditKey key);
    // The caret's place: a byte offset into text(), always at a character's start.
    std::size_t caret() const { return caret_; }
    // Moves the caret to the character boundary at or before the byte offset (the end past it).
    void placeCaret(std::size_t at);
    // The Text that shows the field, or nullptr.
    const RuntimeText* labelText() const;
    bool focused() const { return focused_; }
    FieldInput input() const { return input_; }

protected:
    void onCreate() override;

private:
    friend class TextInput;
    void show();
    void blur();

    engine::Ref<engine::Text> label_;
    std::string text_;
    std::string placeholder_;
    int maxCharacters_ = kMaxCharacters;
    FieldInput input_ = FieldInput::Text;
    std::size_t caret_ = 0;
    bool focused_ = false;
};

// The field that has the keys, if any; the runtime provides one (engine().service<TextInput>()).
class TextInput {
public:
    // Gives the field the keys, the caret at the end of its text (the previous field loses them).
    void focus(engine::Ref<RuntimeTextField> field);
    // The focused field, or nullptr (none was focused, or it was destroyed with its scene).
    RuntimeTextField* focused() const { return field_.get(); }
    // To the focused field; false when there is none.
    bool type(std::string_view utf8);
    bool edit(EditKey key);

private:
    engine::Ref<RuntimeTextField> field_;
};

// The UTF-8 characters of text that a field takes, in order: invalid sequences and control
// characters left out.
std::string typeableText(std::string_view text);
// The number of characters of valid UTF-8 text.
std::size_t characterCount(std::string_view text);
// Valid UTF-8 text's length in UTF-16 code units (a character past U+FFFF takes two), as a page's
// script counts it; and the byte offset of the character boundary at or before that many units.
std::size_t utf16Length(std::string_view text);
std::size_t byteOffsetOfUtf16(std::string_view text, std::size_t units);

}  // namespace runtime
