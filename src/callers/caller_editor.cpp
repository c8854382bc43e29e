#include "callers/caller_editor.h"

namespace callers {

void CallerEditor::describe(engine::ClassBuilder<CallerEditor>& c) {
    c.setting("nameField", &CallerEditor::nameField);
    c.setting("messageField", &CallerEditor::messageField);
    c.setting("answerField", &CallerEditor::answerField);
    c.setting("pictureField", &CallerEditor::pictureField);
    c.setting("voiceField", &CallerEditor::voiceField);
    c.setting("ringtoneField", &CallerEditor::ringtoneField);
    c.setting("title", &CallerEditor::title);
    c.setting("status", &CallerEditor::status);
    c.setting("listScene", &CallerEditor::listScene);
    c.operation("save", &CallerEditor::save);
    c.operation("cancel", &CallerEditor::cancel);
}

void CallerEditor::onFirstFrame() {
    engine::CallerStore* store = engine().optionalService<engine::CallerStore>();
    if (!store || store->editing().empty()) return;
    for (const engine::SavedCaller& caller : store->callers()) {
        if (caller.id != store->editing()) continue;
        title->setText("Edit " + caller.name);
        nameField->setText(caller.name);
        messageField->setText(caller.message);
        answerField->setText(caller.answer);
    }
}

void CallerEditor::save() {
    engine::CallerStore* store = engine().optionalService<engine::CallerStore>();
    if (!store) return status->setText("Callers cannot be kept on this device");
    const engine::CallerDraft draft{.name = nameField->text(),
                                    .message = messageField->text(),
                                    .answer = answerField->text(),
                                    .pictureFile = pictureField->text(),
                                    .voiceFile = voiceField->text(),
                                    .ringtoneFile = ringtoneField->text()};
    const std::string refused = store->save(store->editing(), draft);
    if (!refused.empty()) {
        log().warning(refused);
        return status->setText(refused);
    }
    engine().scenes().load(listScene);
}

void CallerEditor::cancel() { engine().scenes().load(listScene); }

}  // namespace callers
