/*
 * Keeps objects and components in two slot tables and finds them by handle, a slot index with a
 * generation. Freeing a slot raises its generation, so old handles stop matching even when the
 * slot is used again. Destruction takes two steps: marking leaves everything resolvable, so the
 * caller can still make its onDestroy calls, and freeMarked then releases it. Changes that can be
 * seen raise the world's count on the way.
 */
#include "runtime/world.h"

#include <algorithm>

namespace runtime {

void ObjectNode::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be set before refreshActive, which reads it. Under an inactive parent only this flag
    // changes: activeInHierarchy_ stays false.
    activeSelf_ = active;
    world_.noteVisibleChange();
    const ObjectNode* parent = world_.node(parent_);
    world_.refreshActive(*this, parent ? parent->activeInHierarchy_ : true);
}

void ObjectNode::noteVisibleChange() { world_.noteVisibleChange(); }

void ObjectNode::noteNewPixels() { world_.noteNewPixels(); }

void ObjectNode::changeTo(engine::Vec3& field, engine::Vec3 value) {
    if (field.x == value.x && field.y == value.y && field.z == value.z) return;
    field = value;
    world_.noteVisibleChange();
}

void noteVisibleChange(const engine::Component& component) {
    // An empty handle means not attached yet, so there is no object to reach and nothing to count.
    if (component.handle().empty()) return;
    static_cast<ObjectNode&>(component.object()).noteVisibleChange();
}

void noteNewPixels(const engine::Component& component) {
    if (component.handle().empty()) return;
    static_cast<ObjectNode&>(component.object()).noteNewPixels();
}

engine::ObjectRef ObjectNode::parent() const {
    return parent_.empty() ? engine::ObjectRef() : engine::ObjectRef(&world_, parent_);
}

ObjectNode* World::node(engine::Handle h) const {
    if (h.slot >= objects_.size()) return nullptr;
    const auto& slot = objects_[h.slot];
    // With slot 3 freed, its generation goes from 1 to 2: the handle {3, 1} gives nullptr,
    // whatever the slot holds later.
    return slot.generation == h.generation ? slot.item.get() : nullptr;
}

ComponentRecord* World::record(engine::Handle h) const {
    if (h.slot >= components_.size()) return nullptr;
    const auto& slot = components_[h.slot];
    return slot.generation == h.generation ? slot.item.get() : nullptr;
}

// Takes the slot freed last, or appends one. Appending may move the slots, so callers take their
// reference afterwards; the objects and records themselves stay put behind their unique_ptr.
template <class T>
static engine::Handle claim(std::vector<T>& slots, std::vector<std::uint32_t>& free) {
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    return {index, slots[index].generation};
}

ObjectNode& World::createObject(std::string name, engine::Handle parent, bool persistent) {
    const engine::Handle h = claim(objects_, freeObjects_);
    auto& slot = objects_[h.slot];
    slot.item = std::make_unique<ObjectNode>(*this, h, std::move(name), persistent);
    ObjectNode& created = *slot.item;
    noteVisibleChange();
    // A parent that no longer resolves leaves the object at the root. Its own flag starts true, so
    // the parent's state is the right cached one.
    if (ObjectNode* p = node(parent)) {
        created.parent_ = parent;
        created.activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(h);
    }
    return created;
}

engine::Handle World::addComponent(ObjectNode& object, std::unique_ptr<engine::Component> component) {
    const engine::Handle h = claim(components_, freeComponents_);
    auto& slot = components_[h.slot];
    slot.item = std::make_unique<ComponentRecord>();
    slot.item->object = &object;
    // The raw pointer is taken before the move below empties the unique_ptr.
    object.components_.push_back(component.get());
    slot.item->component = std::move(component);
    order_.push_back(h);
    noteVisibleChange();
    return h;
}

void World::refreshActive(ObjectNode& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    // A child whose own flag is off stays inactive when its parent comes back, and so does all
    // below it.
    for (engine::Handle child : object.children_)
        if (ObjectNode* c = node(child)) refreshActive(*c, object.activeInHierarchy_);
}

void World::markDestroyed(ObjectNode& object) {
    markSubtree(object);
    pendingDestruction_ = true;
}

void World::markSubtree(ObjectNode& object) {
    object.destroying_ = true;
    for (engine::Component* c : object.components_)
        if (ComponentRecord* r = record(c->handle())) r->destroying = true;
    for (engine::Handle child : object.children_)
        if (ObjectNode* c = node(child)) markSubtree(*c);
}

void World::markDestroyed(engine::Handle component) {
    if (ComponentRecord* r = record(component)) {
        r->destroying = true;
        pendingDestruction_ = true;
    }
}

std::vector<engine::Handle> World::destroyingComponents() const {
    std::vector<engine::Handle> out;
    for (engine::Handle h : order_)
        if (const ComponentRecord* r = record(h); r && r->destroying) out.push_back(h);
    return out;
}

void World::freeMarked() {
    pendingDestruction_ = false;
    noteVisibleChange();
    // Components go before objects, since each record's object pointer is followed here to unlink
    // the component from its list.
    for (engine::Handle h : order_) {
        ComponentRecord* r = record(h);
        if (!r || !r->destroying) continue;
        auto& list = r->object->components_;
        list.erase(std::remove(list.begin(), list.end(), r->component.get()), list.end());
        auto& slot = components_[h.slot];
        slot.item.reset();
        ++slot.generation;
        freeComponents_.push_back(h.slot);
    }
    // The freed slots' generations have moved on, so their handles resolve to nothing; the others
    // keep their order.
    std::erase_if(order_, [this](engine::Handle h) { return record(h) == nullptr; });

    for (std::uint32_t i = 0; i < objects_.size(); ++i) {
        auto& slot = objects_[i];
        if (!slot.item || !slot.item->destroying_) continue;
        // Only a surviving parent needs its list mended. One freed earlier in this loop no longer
        // resolves, and one still to be freed is marked.
        if (ObjectNode* parent = node(slot.item->parent_); parent && !parent->destroying_) {
            const engine::Handle self = slot.item->handle_;
            std::erase(parent->children_, self);
        }
        slot.item.reset();
        ++slot.generation;
        freeObjects_.push_back(i);
    }
}

}  // namespace runtime
