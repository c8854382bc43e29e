// The list of callers: the project's own first (always there, never deleted), then the saved
// ones, each with Choose, Edit and Delete (asked again before it happens); a damaged one shows
// its problem and only Delete. The row of slot n (1 to 5) is made of the n-th entries of the
// name lists; a slot without a caller is hidden, and "New caller" too once five are saved.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/callers.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace callers {

class CallerList : public engine::Component {
public:
    // Object names, one per slot: the rows, their Texts, their Choose and Edit buttons.
    std::vector<std::string> rows, labels, chooseButtons, editButtons;
    engine::Ref<engine::Text> ownLabel;  // the project's own caller
    std::string ownName;
    engine::ObjectRef newButton;
    engine::ObjectRef confirmPanel;
    engine::Ref<engine::Text> confirmText;
    engine::Ref<engine::Text> status;  // what went wrong, or empty
    std::string editorScene, backScene;

    static void describe(engine::ClassBuilder<CallerList>& c);

    // slot 0 is the project's own caller.
    void choose(float slot);
    void edit(float slot);
    void newCaller();
    void askDelete(float slot);
    void confirmDelete();
    void cancelDelete();
    void back();

protected:
    void onFirstFrame() override;

private:
    struct Row {
        engine::ObjectRef row, label, choose, edit;
    };
    engine::CallerStore* store();
    // The saved caller in that slot, or nullptr.
    const engine::SavedCaller* inSlot(float slot) const;
    void refresh();
    void say(const std::string& message);

    std::vector<Row> rows_;
    std::vector<engine::SavedCaller> shown_;
    std::string deleting_;  // the id asked about
};

}  // namespace callers
