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
    byOwner_[key(owner)].push_back(routines_.size());
    routines_.push_back({owner, &name, std::move(routine), resumeAt, frame});
}

void Scheduler::stopRoutines(engine::Handle owner, std::string_view name) {
    // Only marked: the routine may be the one running now; its frame goes after resume() returns.
    auto it = byOwner_.find(key(owner));
    if (it == byOwner_.end()) return;
    for (std::size_t index : it->second) {
        Running& r = routines_[index];
        if (!r.stopped && *r.name == name) r.stopped = anyStopped_ = true;
    }
}

void Scheduler::stepRoutines(double now, std::uint64_t frame) {
    const std::size_t count = routines_.size();  // routines started by these steps run from the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = routines_[i];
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
            host_.reportFailure(*owner, *routines_[i].name, e);
        }
        Running& after = routines_[i];  // by index: the step may have started routines and grown the list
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
    std::erase_if(routines_, [](const Running& r) { return r.stopped; });
    for (auto& [owner, indices] : byOwner_) indices.clear();  // keeps each owner's capacity
    for (std::size_t i = 0; i < routines_.size(); ++i) byOwner_[key(routines_[i].owner)].push_back(i);
}

std::size_t Scheduler::runningRoutines() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.stopped; }));
}

void Scheduler::dropOrphans() {
    for (Running& r : routines_)
        if (!host_.liveComponent(r.owner)) r.stopped = anyStopped_ = true;
    if (anyStopped_) removeStopped();
    std::erase_if(byOwner_, [](const auto& entry) { return entry.second.empty(); });
    const auto before = calls_.size();
    std::erase_if(calls_, [this](const Call& c) { return host_.liveComponent(c.owner) == nullptr; });
    if (calls_.size() != before) std::make_heap(calls_.begin(), calls_.end(), Later{});
}

}  // namespace runtime
