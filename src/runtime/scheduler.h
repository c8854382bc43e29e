// Delayed calls (a min-heap by due time) and frame-stepped routines of components.
// Both hold handles and look their owner up before every call, so nothing runs on a
// destroyed component; dropOwnedBy() sweeps them away when components are destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/routine.h"
#include "platform/engine/types.h"

namespace runtime {

class Scheduler {
public:
    // Looks a component up; nullptr when it is gone or being destroyed.
    using Lookup = std::function<engine::Component*(engine::Handle)>;
    // Runs one call into a component, catching and logging what it raises.
    using Guard = std::function<void(engine::Component&, const std::string& what, const std::function<void()>&)>;

    Scheduler(Lookup lookup, Guard guard) : lookup_(std::move(lookup)), guard_(std::move(guard)) {}

    void callLater(engine::Handle owner, const engine::OperationInfo& op, double due);
    // Delivers every call due at or before now that was scheduled before this delivery began.
    void deliverDue(double now);
    std::size_t pendingCalls() const { return calls_.size(); }

    // Adds a routine whose first step has already run (unless it is done).
    void addRoutine(engine::Handle owner, const std::string& name, engine::Routine routine, double resumeAt,
                    std::uint64_t frame);
    void stopRoutines(engine::Handle owner, const std::string& name);
    // One step of every routine that is due, not stopped and not stepped in this frame.
    // isActive tells whether the owner's object is active in the hierarchy; paused otherwise.
    void stepRoutines(double now, std::uint64_t frame, const std::function<bool(engine::Handle)>& isActive);
    std::size_t runningRoutines() const;

    // Drops every delayed call and routine of components that lookup no longer finds.
    void dropOrphans();

private:
    struct Call {
        double due;
        std::uint64_t sequence;
        engine::Handle owner;
        const engine::OperationInfo* op;
    };
    struct Later {
        bool operator()(const Call& a, const Call& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    struct Running {
        engine::Handle owner;
        std::string name;
        engine::Routine routine;
        double resumeAt;
        std::uint64_t lastStepFrame;
        bool stopped = false;
    };

    Lookup lookup_;
    Guard guard_;
    std::vector<Call> calls_;  // a heap under Later
    std::uint64_t nextSequence_ = 0;
    std::vector<Running> routines_;
};

}  // namespace runtime
