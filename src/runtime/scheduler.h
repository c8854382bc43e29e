// Delayed calls (a min-heap by due time) and frame-stepped routines of components.
// Both hold handles and ask the host for their owner before every call, so nothing runs on a
// destroyed component; dropOrphans() sweeps them away when components are destroyed.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/routine.h"
#include "platform/engine/types.h"

namespace runtime {

// What the scheduler needs of the runtime.
class SchedulerHost {
public:
    virtual ~SchedulerHost() = default;
    // The component, or nullptr when it is gone or being destroyed.
    virtual engine::Component* liveComponent(engine::Handle h) const = 0;
    // Whether the component's object is active in the hierarchy; routines pause while it is not.
    virtual bool isActiveInHierarchy(engine::Handle h) const = 0;
    // Logs what a call into a component raised.
    virtual void reportFailure(engine::Component& c, std::string_view what, const std::exception& e) = 0;
};

class Scheduler {
public:
    explicit Scheduler(SchedulerHost& host) : host_(host) {}

    void callLater(engine::Handle owner, const engine::OperationInfo& op, double due);
    // Delivers every call due at or before now that was scheduled before this delivery began.
    void deliverDue(double now);
    std::size_t pendingCalls() const { return calls_.size(); }

    // Adds a routine whose first step has already run (unless it is done). The name must outlive it.
    void addRoutine(engine::Handle owner, const std::string& name, engine::Routine routine, double resumeAt,
                    std::uint64_t frame);
    // Marks the owner's routines of that name; a marked routine is never resumed again.
    void stopRoutines(engine::Handle owner, std::string_view name);
    // One step of every routine that is due, not stopped and not stepped in this frame.
    void stepRoutines(double now, std::uint64_t frame);
    std::size_t runningRoutines() const;

    // Drops every delayed call and routine whose owner the host no longer finds.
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
        const std::string* name = nullptr;
        engine::Routine routine;
        double resumeAt = 0.0;
        std::uint64_t lastStepFrame = 0;
        bool stopped = false;
    };
    struct Owner {
        engine::Handle handle;
        std::vector<std::uint32_t> slots;  // its routines; kept when empty, so a restart allocates nothing
    };
    // The entry of the owner's component slot, or nullptr when it holds another (or no) owner.
    Owner* ownerEntry(engine::Handle owner);
    void removeStopped();

    SchedulerHost& host_;
    std::vector<Call> calls_;  // a heap under Later
    std::uint64_t nextSequence_ = 0;
    // Routines live in slots that keep their place (and their memory) until reused.
    std::vector<Running> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> order_;  // slots of the routines, in start order
    std::vector<Owner> owners_;         // by the owner's component slot: a stop touches only its owner's entry
    bool anyStopped_ = false;
};

}  // namespace runtime
