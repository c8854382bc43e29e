// Scene objects and components, stored in slots with generations so handles never dangle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/refs.h"
#include "platform/engine/scene_object.h"

namespace runtime {

class World;

class ObjectNode final : public engine::SceneObject {
public:
    ObjectNode(World& world, engine::Handle handle, std::string name, bool persistent)
        : world_(world), handle_(handle), name_(std::move(name)), persistent_(persistent) {}

    engine::Handle handle() const override { return handle_; }
    const std::string& name() const override { return name_; }
    void setName(std::string name) override { name_ = std::move(name); }
    bool activeSelf() const override { return activeSelf_; }
    bool activeInHierarchy() const override { return activeInHierarchy_; }
    void setActive(bool active) override;
    engine::ObjectRef parent() const override;
    std::span<const engine::Handle> children() const override { return children_; }
    engine::Vec3 localPosition() const override { return position_; }
    void setLocalPosition(engine::Vec3 p) override { changeTo(position_, p); }
    engine::Vec3 localScale() const override { return scale_; }
    void setLocalScale(engine::Vec3 s) override { changeTo(scale_, s); }
    engine::Vec3 localRotation() const override { return rotation_; }
    void setLocalRotation(engine::Vec3 r) override { changeTo(rotation_, r); }
    std::span<engine::Component* const> components() const override { return components_; }

    bool persistent() const { return persistent_; }
    bool destroying() const { return destroying_; }
    // Counts a change that can be seen on this object (see World::visibleChanges).
    void noteVisibleChange();
    // Counts a change of a picture's pixels only, a camera's new frame (see World::sceneChanges).
    void noteNewPixels();

private:
    friend class World;
    void changeTo(engine::Vec3& field, engine::Vec3 value);
    World& world_;
    engine::Handle handle_;
    std::string name_;
    bool persistent_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // cached; refreshed when this or an ancestor changes
    bool destroying_ = false;
    engine::Handle parent_;
    std::vector<engine::Handle> children_;
    engine::Vec3 position_{};
    engine::Vec3 scale_{1.0f, 1.0f, 1.0f};
    engine::Vec3 rotation_{};
    std::vector<engine::Component*> components_;
};

struct ComponentRecord {
    std::unique_ptr<engine::Component> component;
    ObjectNode* object = nullptr;
    bool started = false;     // onFirstFrame has run
    bool destroying = false;  // requested; carried out at the end of the frame
};

class World final : public engine::Resolver {
public:
    // The change rule: a count that grows whenever something that can be seen changes: an object
    // made or destroyed, an active flag, a transform, a component added or removed, and what the
    // widgets report (colour, picture, text, aspect, a new camera frame). Setting a value to what
    // it was is no change. A host draws only when the count differs from the one it last drew.
    std::uint64_t visibleChanges() const { return changes_; }
    void noteVisibleChange() { ++changes_; }
    // The same count less the changes of pixels only (a camera's new frame): unchanged, the scene's
    // objects, texts and places are what they were, though a picture may show another frame.
    std::uint64_t sceneChanges() const { return changes_ - pixelChanges_; }
    void noteNewPixels() { ++changes_, ++pixelChanges_; }

    engine::SceneObject* resolveObject(engine::Handle h) const override { return node(h); }
    engine::Component* resolveComponent(engine::Handle h) const override {
        const ComponentRecord* r = record(h);
        return r ? r->component.get() : nullptr;
    }

    ObjectNode* node(engine::Handle h) const;
    ComponentRecord* record(engine::Handle h) const;

    // A new object, active, under parent (empty: at the root).
    ObjectNode& createObject(std::string name, engine::Handle parent, bool persistent);
    // Stores a component on an object; the caller attaches it and makes its calls.
    engine::Handle addComponent(ObjectNode& object, std::unique_ptr<engine::Component> component);

    // Marks the object, its children and their components for destruction.
    void markDestroyed(ObjectNode& object);
    void markDestroyed(engine::Handle component);
    bool hasPendingDestruction() const { return pendingDestruction_; }
    // Frees what was marked. onDestroy is the caller's, beforehand (see destroyingComponents).
    void freeMarked();
    // Components marked for destruction, in the order they were added.
    std::vector<engine::Handle> destroyingComponents() const;

    // Every live component, in creation order; entries may be stale until compact().
    const std::vector<engine::Handle>& componentOrder() const { return order_; }
    // Calls f(ObjectNode&) for every object, or only the root ones, in slot order (creation
    // order until slots are reused). f must not create objects.
    template <class F>
    void forEachObject(F&& f) const {
        for (const auto& slot : objects_)
            if (slot.item) f(*slot.item);
    }
    template <class F>
    void forEachRoot(F&& f) const {
        for (const auto& slot : objects_)
            if (slot.item && slot.item->parent_.empty()) f(*slot.item);
    }
    // The first object, in slot order, for which pred(const ObjectNode&) is true; nullptr if none.
    template <class P>
    ObjectNode* findObject(P&& pred) const {
        for (const auto& slot : objects_)
            if (slot.item && pred(std::as_const(*slot.item))) return slot.item.get();
        return nullptr;
    }

private:
    friend class ObjectNode;
    void refreshActive(ObjectNode& object, bool parentActive);
    void markSubtree(ObjectNode& object);

    template <class T>
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    std::vector<Slot<ObjectNode>> objects_;
    std::vector<std::uint32_t> freeObjects_;
    std::vector<Slot<ComponentRecord>> components_;
    std::vector<std::uint32_t> freeComponents_;
    std::vector<engine::Handle> order_;
    bool pendingDestruction_ = false;
    std::uint64_t changes_ = 1;
    std::uint64_t pixelChanges_ = 0;
};

// Counts a change that can be seen on the component's object; nothing while it is not attached.
void noteVisibleChange(const engine::Component& component);
// Counts a change of the pixels only of a picture the component shows.
void noteNewPixels(const engine::Component& component);

}  // namespace runtime
