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
        if (engine::Component* owner = lookup_(call.owner))
            guard_(*owner, call.op->name, [&] { call.op->call(*owner, engine::Value{}); });
    }
}

void Scheduler::addRoutine(engine::Handle owner, const std::string& name, engine::Routine routine, double resumeAt,
                           std::uint64_t frame) {
    if (routine.done()) return;
    routines_.push_back({owner, name, std::move(routine), resumeAt, frame});
}

void Scheduler::stopRoutines(engine::Handle owner, const std::string& name) {
    // Only marked: the routine may be the one running now; its frame goes after resume() returns.
    for (Running& r : routines_)
        if (r.owner == owner && r.name == name) r.stopped = true;
}

void Scheduler::stepRoutines(double now, std::uint64_t frame, const std::function<bool(engine::Handle)>& isActive) {
    const std::size_t count = routines_.size();  // routines started by these steps run from the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = routines_[i];
        if (r.stopped || r.lastStepFrame == frame || r.resumeAt > now + kDueTolerance) continue;
        engine::Component* owner = lookup_(r.owner);
        if (!owner) {
            r.stopped = true;
            continue;
        }
        if (!isActive(r.owner)) continue;
        r.lastStepFrame = frame;
        bool failed = true;
        guard_(*owner, r.name, [&] {
            routines_[i].routine.resume();  // by index: the step may start routines and grow the list
            failed = false;
        });
        Running& after = routines_[i];
        if (failed || after.routine.done()) {
            after.stopped = true;
        } else {
            after.resumeAt = now + std::max(0.0f, after.routine.wait().seconds);
        }
    }
    std::erase_if(routines_, [](const Running& r) { return r.stopped; });
}

std::size_t Scheduler::runningRoutines() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.stopped; }));
}

void Scheduler::dropOrphans() {
    std::erase_if(routines_, [this](const Running& r) { return lookup_(r.owner) == nullptr; });
    const auto before = calls_.size();
    std::erase_if(calls_, [this](const Call& c) { return lookup_(c.owner) == nullptr; });
    if (calls_.size() != before) std::make_heap(calls_.begin(), calls_.end(), Later{});
}

}  // namespace runtime
