#include "runtime/scheduler.h"

#include <algorithm>

namespace runtime {

// Frame times are floats added up in doubles: a call due "now" may sit a hair past it.
constexpr double kDueTolerance = 1e-6;

void Scheduler::callLater(engine::Handle owner, const engine::OperationInfo& op, double due) {
    calls_.push_back({due, nextSequence_++, owner, &op});
    std::push_heap(calls_.begin(), calls_.end(), Later{});
}

void Scheduler::deliverDue(double now) {
    const std::uint64_t end = nextSequence_;  // calls made by delivered calls wait for the next frame
    while (!calls_.empty() && calls_.front().due <= now + kDueTolerance && calls_.front().sequence < end) {
        std::pop_heap(calls_.begin(), calls_.end(), Later{});
        const Call call = calls_.back();
        calls_.pop_back();
        engine::Component* owner = host_.liveComponent(call.owner);
        if (!owner) continue;
        try {
            call.op->call(*owner, engine::Value{});
        } catch (const std::exception& e) {
            host_.reportFailure(*owner, call.op->name, e);
        }
    }
}

void Scheduler::addRoutine(engine::Handle owner, const std::string& name, engine::Routine routine, double resumeAt,
                           std::uint64_t frame) {
    if (routine.done()) return;
    std::uint32_t slot = 0;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    }
    slots_[slot] = {owner, &name, std::move(routine), resumeAt, frame, false};
    order_.push_back(slot);
    if (owner.slot >= owners_.size()) owners_.resize(owner.slot + 1);
    Owner& entry = owners_[owner.slot];
    if (entry.handle != owner) {  // a component that reuses a slot: the last one's routines were dropped with it
        entry.handle = owner;
        entry.slots.clear();
    }
    entry.slots.push_back(slot);
}

Scheduler::Owner* Scheduler::ownerEntry(engine::Handle owner) {
    if (owner.slot >= owners_.size() || owners_[owner.slot].handle != owner) return nullptr;
    return &owners_[owner.slot];
}

void Scheduler::stopRoutines(engine::Handle owner, std::string_view name) {
    // Only marked: the routine may be the one running now; its frame goes after resume() returns.
    Owner* entry = ownerEntry(owner);
    if (!entry) return;
    for (std::uint32_t slot : entry->slots) {
        Running& r = slots_[slot];
        if (!r.stopped && *r.name == name) r.stopped = anyStopped_ = true;
    }
}

void Scheduler::stepRoutines(double now, std::uint64_t frame) {
    const std::size_t count = order_.size();  // routines started by these steps run from the next frame
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order_[i];
        Running& r = slots_[slot];
        if (r.stopped || r.lastStepFrame == frame || r.resumeAt > now + kDueTolerance) continue;
        engine::Component* owner = host_.liveComponent(r.owner);
        if (!owner) {
            r.stopped = anyStopped_ = true;
            continue;
        }
        if (!host_.isActiveInHierarchy(r.owner)) continue;
        r.lastStepFrame = frame;
        bool failed = false;
        try {
            r.routine.resume();
        } catch (const std::exception& e) {
            failed = true;
            host_.reportFailure(*owner, *slots_[slot].name, e);
        }
        Running& after = slots_[slot];  // by index: the step may have started routines and grown the slots
        if (failed || after.routine.done()) {
            after.stopped = anyStopped_ = true;
        } else {
            after.resumeAt = now + std::max(0.0f, after.routine.wait().seconds);
        }
    }
    if (anyStopped_) removeStopped();
}

void Scheduler::removeStopped() {
    anyStopped_ = false;
    for (std::uint32_t slot : order_) {
        Running& r = slots_[slot];
        if (!r.stopped) continue;
        if (Owner* entry = ownerEntry(r.owner)) std::erase(entry->slots, slot);
        r.routine = {};  // the frame goes back to the pool
        freeSlots_.push_back(slot);
    }
    std::erase_if(order_, [this](std::uint32_t slot) { return slots_[slot].stopped; });
}

std::size_t Scheduler::runningRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [this](std::uint32_t slot) { return !slots_[slot].stopped; }));
}

void Scheduler::dropOrphans() {
    for (std::uint32_t slot : order_)
        if (!host_.liveComponent(slots_[slot].owner)) slots_[slot].stopped = anyStopped_ = true;
    if (anyStopped_) removeStopped();
    const auto before = calls_.size();
    std::erase_if(calls_, [this](const Call& c) { return host_.liveComponent(c.owner) == nullptr; });
    if (calls_.size() != before) std::make_heap(calls_.begin(), calls_.end(), Later{});
}

}  // namespace runtime
