// The Callers list over a store in memory: what each row shows and offers, the question before a
// delete, the choice, a full list, and a device that keeps no callers.
#include <gtest/gtest.h>

#include "callers/classes.h"
#include "platform/engine/callers.h"
#include "support/test_runtime.h"

namespace {

class MemoryStore final : public engine::CallerStore {
public:
    std::vector<engine::SavedCaller> saved;
    std::string chosenId, editingId;

    // Returns a copy, so rows already filled do not change with the store; the list has to ask
    // again after a choice or a delete.
    std::vector<engine::SavedCaller> callers() override { return saved; }
    std::optional<engine::SavedCaller> findByName(const std::string&) override { return std::nullopt; }
    std::string save(const std::string&, const engine::CallerDraft&) override { return {}; }
    std::string remove(const std::string& id) override {
        std::erase_if(saved, [&](const engine::SavedCaller& c) { return c.id == id; });
        return {};
    }
    std::string chosen() override { return chosenId; }
    std::string choose(const std::string& id) override {
        chosenId = id;
        return {};
    }
    void setEditing(const std::string& id) override { editingId = id; }
    const std::string& editing() const override { return editingId; }
};

// Components and children are the insides of JSON arrays, already joined by commas; an empty
// string gives an empty array.
std::string object(const std::string& name, const std::string& components, const std::string& children = "",
                   bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [)" +
           components + R"(], "children": [)" + children + "]}";
}
std::string text(const std::string& name) { return object(name, R"({"class": "Text"})"); }
// The argument goes in without quotes, so "4" reaches the list as the number 4. When it is empty
// the key is left out altogether.
std::string button(const std::string& name, const std::string& operation, const std::string& argument = "") {
    return object(name,
                  R"({"class": "Button", "onClick": [{"object": "Callers", "class": "CallerList", "operation": ")" +
                      operation + "\"" + (argument.empty() ? "" : R"(, "argument": )" + argument) + "}]}");
}

// The list scene's shape, two slots of five filled in below.
std::string listScene() {
    std::string rows, names;
    // Slot 1 gives the row Caller1 with Caller1Name, Caller1Choose, Caller1Edit and Caller1Delete.
    // The buttons pass the slot's number, not a caller's id, so the list must work out which
    // caller the slot shows.
    for (int n = 1; n <= 5; ++n) {
        const std::string s = std::to_string(n), row = "Caller" + s;
        rows += ", " + object(row, "",
                              text(row + "Name") + ", " + button(row + "Choose", "choose", s) + ", " +
                                  button(row + "Edit", "edit", s) + ", " + button(row + "Delete", "askDelete", s));
        // The percent sign marks where a suffix goes, so one list of rows can serve for the labels
        // and the buttons too.
        names += std::string(n == 1 ? "" : ", ") + "\"" + row + "%\"";
    }
    // Turns the marked names into a JSON array: "Name" gives Caller1Name to Caller5Name, and an
    // empty suffix gives the rows themselves.
    auto list = [&](const std::string& suffix) {
        std::string out = names;
        // Ends because each pass removes one percent sign. A suffix that held one itself would
        // keep the loop going for ever.
        for (std::size_t at; (at = out.find('%')) != std::string::npos;) out.replace(at, 1, suffix);
        return "[" + out + "]";
    };
    const std::string settings =
        R"({"rows": )" + list("") + R"(, "labels": )" + list("Name") + R"(, "chooseButtons": )" + list("Choose") +
        R"(, "editButtons": )" + list("Edit") +
        R"(, "ownLabel": "Own", "ownName": "Alex", "newButton": "New", "confirmPanel": "Confirm",
                                 "confirmText": "ConfirmText", "status": "Status", "editorScene": "Editor",
                                 "backScene": "Editor"})";
    // Own uses slot number 0, ahead of the five rows. Confirm starts hidden, so finding it active
    // later means that a delete was asked for.
    return R"({"objects": [)" +
           object("Callers", R"({"class": "CallerList", "settings": )" + settings + "}",
                  text("Own") + ", " + button("OwnChoose", "choose", "0") + ", " + text("Status") + ", " +
                      button("New", "newCaller") + rows + ", " +
                      object("Confirm", "",
                             text("ConfirmText") + ", " + button("Yes", "confirmDelete") + ", " +
                                 button("No", "cancelDelete"),
                             false)) +
           "]}";
}

struct List {
    explicit List(MemoryStore* store) {
        callers::addClasses(rt.classes());
        rt.addScene("Callers", listScene());
        rt.addScene("Editor", R"({"objects": []})");
        // A null store provides no service at all, which is how a device that keeps no callers is
        // played.
        if (store) rt->provide<engine::CallerStore>(*store);
        EXPECT_TRUE(rt->loadScene("Callers"));
        // One frame, so that the list has started and filled its rows before a test reads them.
        rt->step();
    }
    std::string shown(const std::string& name) { return rt.component<runtime::RuntimeText>(name).text(); }
    // Reads the object's own flag. A button in a hidden row can still count as active here, so
    // hidden rows are checked on the row itself.
    bool active(const std::string& name) { return rt.object(name).activeSelf(); }
    testing_support::TestRuntime rt;
};

TEST(CallerList, RowsShowTheCallersAndADamagedOneOffersOnlyDelete) {
    MemoryStore store;
    // The ids are 1 and 3 on purpose: the second row is not caller 2, so code that took a row's
    // number for an id would fail. The second caller has a problem text and no name, which makes
    // it the damaged one.
    store.saved = {{.id = "1", .name = "Sam", .message = {}, .answer = {}, .problem = {}},
                   {.id = "3", .name = {}, .message = {}, .answer = {}, .problem = "picture-1.png: missing"}};
    store.chosenId = "1";
    List list(&store);
    EXPECT_EQ(list.shown("Own"), "Alex");
    EXPECT_EQ(list.shown("Caller1Name"), "Sam (chosen)");
    EXPECT_EQ(list.shown("Caller2Name"), "Damaged: picture-1.png: missing");
    EXPECT_TRUE(list.active("Caller1Choose") && list.active("Caller1Edit"));
    EXPECT_FALSE(list.active("Caller2Choose") || list.active("Caller2Edit"));
    EXPECT_TRUE(list.active("Caller2Delete"));
    EXPECT_FALSE(list.active("Caller3")) << "an empty slot is hidden";
    EXPECT_TRUE(list.active("New"));

    // No frame is run between the press and the checks, so the list has to refresh its labels as
    // part of the press. Both rows must change: Own gains the mark and Sam loses it.
    ASSERT_TRUE(list.rt->press("OwnChoose"));
    EXPECT_EQ(store.chosenId, "");
    EXPECT_EQ(list.shown("Own"), "Alex (chosen)");
    EXPECT_EQ(list.shown("Caller1Name"), "Sam");

    // A delete asks first; Keep keeps, Delete deletes the caller asked about.
    ASSERT_TRUE(list.rt->press("Caller2Delete"));
    EXPECT_TRUE(list.active("Confirm"));
    EXPECT_EQ(list.shown("ConfirmText"), "Delete the damaged caller?");
    ASSERT_TRUE(list.rt->press("No"));
    EXPECT_FALSE(list.active("Confirm"));
    // The question about the damaged caller was cancelled, so both callers are still there.
    EXPECT_EQ(store.saved.size(), 2u);
    ASSERT_TRUE(list.rt->press("Caller1Delete"));
    EXPECT_EQ(list.shown("ConfirmText"), "Delete Sam?");
    // Confirms the latest question, about Sam. Had the cancelled one been remembered, caller 3
    // would be gone instead.
    ASSERT_TRUE(list.rt->press("Yes"));
    ASSERT_EQ(store.saved.size(), 1u);
    EXPECT_EQ(store.saved[0].id, "3");
    // Caller 3 has moved up to the first row, so the second is now empty and hidden.
    EXPECT_FALSE(list.active("Caller2")) << "the rows close up";

    // The same button that asked about Sam now asks about caller 3, because its number is looked
    // up among the callers as they are at the press.
    ASSERT_TRUE(list.rt->press("Caller1Delete"));
    ASSERT_TRUE(list.rt->press("Yes"));
    EXPECT_TRUE(store.saved.empty());
}

TEST(CallerList, EditAndNewTellTheEditorWhichCaller) {
    MemoryStore store;
    // One caller for each of the five slots, so there is no room left and New is not offered.
    for (const char* id : {"1", "2", "3", "4", "5"})
        store.saved.push_back({.id = id, .name = id, .message = {}, .answer = {}, .problem = {}});
    List list(&store);
    EXPECT_FALSE(list.active("New")) << "five are the most";
    ASSERT_TRUE(list.rt->press("Caller4Edit"));
    list.rt->step();
    // The id left in the store is what tells the editor's scene which caller to open, since the
    // scene change itself carries only a name.
    EXPECT_EQ(store.editingId, "4");
    EXPECT_EQ(list.rt->scenes().activeSceneName(), "Editor");
}

TEST(CallerList, WithoutAStoreItSaysSo) {
    List list(nullptr);
    EXPECT_EQ(list.shown("Status"), "Callers cannot be kept on this device");
    EXPECT_FALSE(list.active("New"));
    // With nowhere to keep a choice, the own entry still shows its name and counts as the chosen
    // one.
    EXPECT_EQ(list.shown("Own"), "Alex (chosen)");
}

}  // namespace
