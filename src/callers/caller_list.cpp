/*
 * Shows the store's callers in a fixed set of rows and turns button presses, which carry a slot
 * number, into calls on the store. refresh copies the callers into shown_ and redraws from it, and
 * inSlot looks slots up in that same copy, so a press means the caller the user sees. Choosing and
 * deleting therefore end with refresh. Editing and creating instead leave the caller's id, or an
 * empty one, in the store for the editor scene to read. Deletion takes two steps, joined by
 * deleting_.
 */
#include "callers/caller_list.h"

#include <cmath>

namespace callers {

namespace {

constexpr const char* kNoStore = "Callers cannot be kept on this device";

}  // namespace

void CallerList::describe(engine::ClassBuilder<CallerList>& c) {
    c.setting("rows", &CallerList::rows);
    c.setting("labels", &CallerList::labels);
    c.setting("chooseButtons", &CallerList::chooseButtons);
    c.setting("editButtons", &CallerList::editButtons);
    c.setting("ownLabel", &CallerList::ownLabel);
    c.setting("ownName", &CallerList::ownName);
    c.setting("newButton", &CallerList::newButton);
    c.setting("confirmPanel", &CallerList::confirmPanel);
    c.setting("confirmText", &CallerList::confirmText);
    c.setting("status", &CallerList::status);
    c.setting("editorScene", &CallerList::editorScene);
    c.setting("backScene", &CallerList::backScene);
    c.operation("choose", &CallerList::choose);
    c.operation("edit", &CallerList::edit);
    c.operation("newCaller", &CallerList::newCaller);
    c.operation("askDelete", &CallerList::askDelete);
    c.operation("confirmDelete", &CallerList::confirmDelete);
    c.operation("cancelDelete", &CallerList::cancelDelete);
    c.operation("back", &CallerList::back);
}

engine::CallerStore* CallerList::store() { return engine().optionalService<engine::CallerStore>(); }

void CallerList::onFirstFrame() {
    // Found while every row is still active (find sees active objects only), then filled.
    const auto find = [this](const std::vector<std::string>& names, std::size_t i) {
        return i < names.size() ? engine().objects().find(names[i]) : engine::ObjectRef();
    };
    // One row for each caller the store can hold, so refresh can hide and show rows without
    // searching again.
    for (std::size_t i = 0; i < static_cast<std::size_t>(engine::kMaxSavedCallers); ++i)
        rows_.push_back({find(rows, i), find(labels, i), find(chooseButtons, i), find(editButtons, i)});
    refresh();
}

void CallerList::refresh() {
    engine::CallerStore* callers = store();
    shown_ = callers ? callers->callers() : std::vector<engine::SavedCaller>{};
    const std::string chosen = callers ? callers->chosen() : std::string();
    const auto mark = [](const std::string& name, bool isChosen) { return isChosen ? name + " (chosen)" : name; };
    // An empty chosen id stands for the project's own caller, which has no entry in the store.
    ownLabel->setText(mark(ownName, chosen.empty()));
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        const engine::SavedCaller* caller = i < shown_.size() ? &shown_[i] : nullptr;
        row.row->setActive(caller != nullptr);
        if (!caller) continue;
        // A damaged caller shows its problem in place of its name and cannot be chosen or edited,
        // but its row stays so that it can be deleted.
        const bool damaged = !caller->problem.empty();
        row.label->requireComponent<engine::Text>().setText(damaged ? "Damaged: " + caller->problem
                                                                    : mark(caller->name, caller->id == chosen));
        row.choose->setActive(!damaged);
        row.edit->setActive(!damaged);
    }
    // Also hidden when there is no store, since a new caller could not be saved.
    newButton->setActive(callers && shown_.size() < static_cast<std::size_t>(engine::kMaxSavedCallers));
    if (!callers) say(kNoStore);
}

const engine::SavedCaller* CallerList::inSlot(float slot) const {
    // Slots count from 1 and arrive as floats: 2.0 becomes index 1, while slot 0 becomes -1 and
    // gives nullptr. The pointer returned points into shown_ and is valid only until the next
    // refresh.
    const long index = std::lround(slot) - 1;
    if (index < 0 || index >= static_cast<long>(shown_.size())) return nullptr;
    return &shown_[static_cast<std::size_t>(index)];
}

void CallerList::say(const std::string& message) { status->setText(message); }

void CallerList::choose(float slot) {
    engine::CallerStore* callers = store();
    if (!callers) return say(kNoStore);
    const engine::SavedCaller* caller = inSlot(slot);
    // Slot 0 has no saved caller yet is a valid choice; any other slot without one is ignored.
    if (!caller && std::lround(slot) != 0) return;
    // Runs before refresh, which replaces the list that caller points into. An empty answer from
    // the store clears the previous status.
    say(callers->choose(caller ? caller->id : std::string()));
    refresh();
}

void CallerList::edit(float slot) {
    engine::CallerStore* callers = store();
    const engine::SavedCaller* caller = inSlot(slot);
    if (!callers || !caller) return;
    // Set before the scene is loaded, because the editor reads the id on its first frame.
    callers->setEditing(caller->id);
    engine().scenes().load(editorScene);
}

void CallerList::newCaller() {
    engine::CallerStore* callers = store();
    if (!callers) return say(kNoStore);
    // Clears the id of a caller edited earlier, which the editor would otherwise open and save
    // over.
    callers->setEditing("");
    engine().scenes().load(editorScene);
}

void CallerList::askDelete(float slot) {
    const engine::SavedCaller* caller = inSlot(slot);
    if (!caller) return;
    // The id is remembered, not the slot, so the confirmation applies to the caller asked about
    // even if the rows change.
    deleting_ = caller->id;
    confirmText->setText(caller->problem.empty() ? "Delete " + caller->name + "?" : "Delete the damaged caller?");
    confirmPanel->setActive(true);
}

void CallerList::confirmDelete() {
    confirmPanel->setActive(false);
    engine::CallerStore* callers = store();
    if (!callers || deleting_.empty()) return;
    // Takes the id and empties deleting_ in one step, so a second confirmation finds nothing to
    // delete.
    say(callers->remove(std::exchange(deleting_, {})));
    refresh();
}

void CallerList::cancelDelete() {
    // Forgets the id, so a later confirmation without a new question does nothing.
    deleting_.clear();
    confirmPanel->setActive(false);
}

void CallerList::back() { engine().scenes().load(backScene); }

}  // namespace callers
