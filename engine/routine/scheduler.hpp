#pragma once
// RoutineScheduler: hosts routines for engine objects (the runtime hosts components' routines on
// the one it owns; tests may make their own with any Object as host) and resumes each one in the
// frame phase its wait belongs to. The frame loop calls, once per frame after Time::BeginFrame:
//
//   RunFixedPhase()       once per fixed step, after the step: WaitForFixedUpdate waiters
//   RunUpdatePhase()      the routines phase, after Tick: next frame, scaled and real seconds,
//                         conditions, custom waits and async operations
//   RunEndOfFramePhase()  after rendering: WaitForEndOfFrame waiters
//
// Rules:
// - Start runs the body synchronously up to its first pause and returns a handle; a routine that
//   ends in that first step is never kept. A routine started during a phase does not run again in
//   that same phase. Routines resume in start order.
// - A next-frame wait resumes in the update phase of a later frame, never the frame it was
//   yielded in. A seconds wait records its deadline when it is yielded (so yielding the same record
//   again waits its full length again) and resumes in the update phase of the first later frame
//   whose clock (Time::time, or Time::unscaledTime for real seconds) has reached it, within 10
//   microseconds so that float rounding of the frame step cannot push a wait of whole frames back
//   by one frame.
// - A condition, a custom wait and a nested enumerator are stepped at once when yielded: if the
//   condition holds, or the nested enumerator ends in that step, the parent goes on in that same
//   step. Otherwise they are polled in each update phase, and a parent resumes in the same step as
//   its nested enumerator ends, however deep; what the innermost one waits on is what all of them
//   wait on. An async operation resumes in the first update phase that finds it done.
// - Yielding a handle waits until that routine ends or is stopped. The waiter resumes in the phase
//   where that happens (wherever it stands in start order); when it happens outside any phase (a
//   stop from Tick, a host torn down), in the next update phase. An empty or finished handle does
//   not wait.
// - A failure thrown by a routine (or by its condition or custom wait) is caught, logged with
//   Log::Exception naming the routine and its host, and stops that routine only.
// - Stop, StopByName and StopAll also work on the routine that is running (code up to its next
//   yield still runs; it never resumes) and from inside other routines. Stopping a finished handle,
//   or one hosted by another host or scheduler, does nothing.
// - Hosts are held weakly: a routine whose host was torn down is dropped silently, and its coroutine
//   frame released, in the next phase.
//
// Statics: the current scheduler (SetCurrent, set by the runtime), with a fallback instance when
// none is set. Main thread only. No allocation per waiting routine per phase.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // A null or empty routine, or a host already torn down, logs an error and returns an empty handle.
    RoutineHandle Start(const Object& host, std::shared_ptr<IEnumerator> routine, std::string name = {});
    RoutineHandle Start(const Object& host, Routine routine, std::string name = {});

    void Stop(const RoutineHandle& handle, const Object& host);
    // Every routine started under that name on that host; an empty name stops nothing.
    void StopByName(const Object& host, std::string_view name);
    void StopAll(const Object& host);
    // Routines of the host that are still running.
    int CountFor(const Object& host) const;
    // The routine whose step is executing right now (empty outside routine bodies).
    RoutineHandle Running() const;

    void RunUpdatePhase();
    void RunFixedPhase();
    void RunEndOfFramePhase();

    static RoutineScheduler& Current();
    static void SetCurrent(RoutineScheduler* scheduler);

private:
    enum class Phase { Update, Fixed, EndOfFrame };
    struct PhaseClock;

    void RunPhase(Phase phase);
    void Visit(detail::RoutineEntry& entry, Phase phase, const PhaseClock& clock);
    bool Ready(detail::RoutineEntry& entry, Phase phase, const PhaseClock& clock);
    void Step(detail::RoutineEntry& entry);
    bool Receive(detail::RoutineEntry& entry, Yield wait);
    void Park(detail::RoutineEntry& entry, Yield wait);
    void RequestStop(detail::RoutineEntry& entry);
    void Retire(detail::RoutineEntry& entry, bool hostGone = false);
    void MarkEnded(detail::RoutineEntry& entry, bool hostGone);
    void ReportFailure(const detail::RoutineEntry& entry, const std::exception* failure);
    void CompactIfWorthIt();

    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;  // start order
    detail::RoutineEntry* running_ = nullptr;
    std::uint64_t pass_ = 0;   // counts phases run
    int depth_ = 0;            // phases and steps in progress; entries_ is compacted only at 0
    int phaseDepth_ = 0;       // phases in progress
    std::size_t retired_ = 0;  // retired entries still in entries_
    bool anyEnded_ = false;    // a routine ended during the current phase

    static inline RoutineScheduler* current_ = nullptr;
};

}  // namespace engine
