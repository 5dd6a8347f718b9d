#include "engine/routine/scheduler.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace detail {

struct RoutineEntry {
    RefBase host;
    std::uint64_t hostId = 0;
    std::string name;
    // The started enumerator first, then each nested one it is waiting on; the last one is stepped.
    std::vector<std::shared_ptr<IEnumerator>> stack;
    Yield wait;  // what the innermost enumerator waits on (never Kind::Nested)
    Yield::Kind kind = Yield::Kind::NextFrame;
    double deadline = 0.0;        // seconds waits, on the clock of the kind
    int waitFrame = 0;            // Time::frameCount() when the wait was yielded
    std::uint64_t startPass = 0;  // the scheduler's pass counter when it was started
    std::shared_ptr<RoutineState> state;
    bool live = true;            // false once retired (kept in the list until compaction)
    bool stepping = false;       // its MoveNext is on the call stack
    bool stopRequested = false;  // ended, failed or stopped while stepping; retired when the step returns
};

}  // namespace detail

using detail::RoutineEntry;

namespace {

std::string Describe(const RoutineEntry& entry) {
    std::string text = entry.name.empty() ? std::string("unnamed routine") : "routine \"" + entry.name + "\"";
    text += " on ";
    if (Object* host = entry.host.GetObject()) {
        text += Demangle(typeid(*host).name());
    } else {
        text += "destroyed host";
    }
    text += " #" + std::to_string(entry.hostId);
    return text;
}

double SecondsFrom(float seconds, const RoutineEntry& entry) {
    if (std::isnan(seconds)) {
        Log::Error("RoutineScheduler: " + Describe(entry) + " yielded a wait of NaN seconds; waiting 0 s");
        return 0.0;
    }
    return seconds;
}

}  // namespace

struct RoutineScheduler::PhaseClock {
    std::uint64_t pass;
    int frame;
    double time;
    double unscaledTime;
};

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    if (current_ == this) current_ = nullptr;
    ++depth_;
    // By index: destroying a coroutine frame runs its destructors, which may start or stop routines.
    for (std::size_t i = 0; i < entries_.size(); ++i) Retire(*entries_[i]);
}

RoutineScheduler& RoutineScheduler::Current() {
    if (current_) return *current_;
    static RoutineScheduler fallback;
    return fallback;
}

void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    current_ = scheduler;
}

RoutineHandle RoutineScheduler::Start(const Object& host, Routine routine, std::string name) {
    if (!routine.IsValid()) {
        Log::Error("RoutineScheduler: cannot start an empty routine \"" + name + "\"");
        return {};
    }
    return Start(host, std::make_shared<Routine>(std::move(routine)), std::move(name));
}

RoutineHandle RoutineScheduler::Start(const Object& host, std::shared_ptr<IEnumerator> routine,
                                      std::string name) {
    if (!routine) {
        Log::Error("RoutineScheduler: cannot start a null routine \"" + name + "\"");
        return {};
    }
    if (!host.IsAlive()) {
        Log::Error("RoutineScheduler: cannot start routine \"" + name + "\" on a destroyed host #" +
                   std::to_string(host.GetInstanceID()));
        return {};
    }
    auto owned = std::make_unique<RoutineEntry>();
    RoutineEntry& entry = *owned;
    entry.host = RefBase(&host);
    entry.hostId = host.GetInstanceID();
    entry.name = std::move(name);
    entry.stack.push_back(std::move(routine));
    entry.state = std::make_shared<detail::RoutineState>();
    entry.state->entry = &entry;
    entry.state->owner = this;
    entry.startPass = pass_;
    RoutineHandle handle(entry.state);
    entries_.push_back(std::move(owned));
    Step(entry);
    if (depth_ == 0) CompactIfWorthIt();
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle, const Object& host) {
    if (!handle.state_ || handle.state_->owner != this) return;
    RoutineEntry* entry = handle.state_->entry;
    if (!entry || entry->hostId != host.GetInstanceID()) return;
    RequestStop(*entry);
}

void RoutineScheduler::StopByName(const Object& host, std::string_view name) {
    if (name.empty()) return;
    const std::uint64_t hostId = host.GetInstanceID();
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.hostId == hostId && entry.name == name) RequestStop(entry);
    }
}

void RoutineScheduler::StopAll(const Object& host) {
    const std::uint64_t hostId = host.GetInstanceID();
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.hostId == hostId) RequestStop(entry);
    }
}

int RoutineScheduler::CountFor(const Object& host) const {
    const std::uint64_t hostId = host.GetInstanceID();
    int count = 0;
    for (const auto& entry : entries_) {
        if (entry->live && !entry->stopRequested && entry->hostId == hostId && entry->host.GetObject())
            ++count;
    }
    return count;
}

RoutineHandle RoutineScheduler::Running() const {
    if (!running_ || running_->stopRequested) return {};
    return RoutineHandle(running_->state);
}

void RoutineScheduler::RunUpdatePhase() {
    RunPhase(Phase::Update);
}
void RoutineScheduler::RunFixedPhase() {
    RunPhase(Phase::Fixed);
}
void RoutineScheduler::RunEndOfFramePhase() {
    RunPhase(Phase::EndOfFrame);
}

void RoutineScheduler::RunPhase(Phase phase) {
    const PhaseClock clock{++pass_, Time::frameCount(), Time::timeAsDouble(), Time::unscaledTimeAsDouble()};
    ++depth_;
    ++phaseDepth_;
    anyEnded_ = false;
    // Entries started during the phase are appended past `count` and wait for a later phase.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) Visit(*entries_[i], phase, clock);
    // Routines waiting on a handle that ended in this phase go on in it too, wherever they stand in
    // start order and even if they began waiting in this phase. It ends: every resume needs a routine
    // that ended, and an ended routine never runs again.
    while (anyEnded_) {
        anyEnded_ = false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            RoutineEntry& entry = *entries_[i];
            if (entry.kind == Yield::Kind::Handle) Visit(entry, phase, clock);
        }
    }
    --phaseDepth_;
    --depth_;
    if (depth_ == 0) CompactIfWorthIt();
}

void RoutineScheduler::Visit(RoutineEntry& entry, Phase phase, const PhaseClock& clock) {
    if (!entry.live || entry.stepping || entry.stopRequested) return;
    if (!entry.host.GetObject()) {
        Retire(entry, true);
        return;
    }
    bool ready = false;
    try {
        ready = Ready(entry, phase, clock);
    } catch (const std::exception& failure) {
        ReportFailure(entry, &failure);
        Retire(entry);
        return;
    } catch (...) {
        ReportFailure(entry, nullptr);
        Retire(entry);
        return;
    }
    if (ready) Step(entry);
}

bool RoutineScheduler::Ready(RoutineEntry& entry, Phase phase, const PhaseClock& clock) {
    // Started during this phase: it ran its first step in Start. Only the handle waiters walked again
    // after the main walk can meet such a routine here.
    if (entry.startPass == clock.pass) return false;
    const bool update = phase == Phase::Update;
    switch (entry.kind) {
        case Yield::Kind::NextFrame:
            return update && entry.waitFrame != clock.frame;
        case Yield::Kind::EndOfFrame:
            return phase == Phase::EndOfFrame;
        case Yield::Kind::FixedStep:
            return phase == Phase::Fixed;
        case Yield::Kind::Seconds:
            return update && entry.waitFrame != clock.frame &&
                   ClockHasReached(clock.time, entry.deadline);
        case Yield::Kind::RealSeconds:
            return update && entry.waitFrame != clock.frame &&
                   ClockHasReached(clock.unscaledTime, entry.deadline);
        case Yield::Kind::Until:
            return update && entry.wait.As<WaitUntil>()->condition();
        case Yield::Kind::While:
            return update && !entry.wait.As<WaitWhile>()->condition();
        case Yield::Kind::Custom:
            return update && !(*entry.wait.As<std::shared_ptr<CustomYieldInstruction>>())->keepWaiting();
        case Yield::Kind::Async:
            return update && (*entry.wait.As<AsyncOperationPtr>())->isDone();
        case Yield::Kind::Handle: {
            const RoutineHandle& handle = *entry.wait.As<RoutineHandle>();
            return !handle.IsRunning() && (update || handle.state_->endedPass == clock.pass);
        }
        case Yield::Kind::Nested:
            return false;  // never parked: nested enumerators are pushed
    }
    return false;
}

void RoutineScheduler::Step(RoutineEntry& entry) {
    ++depth_;
    entry.stepping = true;
    RoutineEntry* previous = std::exchange(running_, &entry);
    try {
        while (!entry.stopRequested) {
            IEnumerator& top = *entry.stack.back();
            const bool more = top.MoveNext();
            if (entry.stopRequested) break;
            if (!more) {
                entry.stack.pop_back();
                if (entry.stack.empty()) {
                    entry.stopRequested = true;
                    break;
                }
                continue;  // the parent goes on in this same step
            }
            if (!Receive(entry, top.Current())) break;
        }
    } catch (const std::exception& failure) {
        ReportFailure(entry, &failure);
        entry.stopRequested = true;
    } catch (...) {
        ReportFailure(entry, nullptr);
        entry.stopRequested = true;
    }
    running_ = previous;
    entry.stepping = false;
    if (entry.stopRequested) Retire(entry);
    --depth_;
}

// Returns true when the routine goes on at once, false when it was parked on the wait.
bool RoutineScheduler::Receive(RoutineEntry& entry, Yield wait) {
    switch (wait.kind()) {
        case Yield::Kind::NextFrame:
        case Yield::Kind::EndOfFrame:
        case Yield::Kind::FixedStep:
            break;
        case Yield::Kind::Seconds:
            entry.deadline = Time::timeAsDouble() + SecondsFrom(wait.As<WaitForSeconds>()->seconds, entry);
            break;
        case Yield::Kind::RealSeconds:
            entry.deadline =
                Time::unscaledTimeAsDouble() + SecondsFrom(wait.As<WaitForSecondsRealtime>()->seconds, entry);
            break;
        case Yield::Kind::Until: {
            const auto& condition = wait.As<WaitUntil>()->condition;
            if (!condition) {
                Log::Error("RoutineScheduler: " + Describe(entry) +
                           " yielded a WaitUntil without a condition");
                wait = Yield::NextFrame();
            } else if (condition()) {
                return true;
            }
            break;
        }
        case Yield::Kind::While: {
            const auto& condition = wait.As<WaitWhile>()->condition;
            if (!condition) {
                Log::Error("RoutineScheduler: " + Describe(entry) +
                           " yielded a WaitWhile without a condition");
                wait = Yield::NextFrame();
            } else if (!condition()) {
                return true;
            }
            break;
        }
        case Yield::Kind::Custom: {
            const auto& custom = *wait.As<std::shared_ptr<CustomYieldInstruction>>();
            if (!custom) {
                wait = Yield::NextFrame();
            } else if (!custom->keepWaiting()) {
                return true;
            }
            break;
        }
        case Yield::Kind::Async:
            if (!*wait.As<AsyncOperationPtr>()) wait = Yield::NextFrame();
            break;
        case Yield::Kind::Nested: {
            const auto& nested = *wait.As<std::shared_ptr<IEnumerator>>();
            if (!nested) {
                wait = Yield::NextFrame();
                break;
            }
            if (std::find(entry.stack.begin(), entry.stack.end(), nested) != entry.stack.end()) {
                Log::Error("RoutineScheduler: " + Describe(entry) +
                           " yielded an enumerator it is already running; waiting one frame instead");
                wait = Yield::NextFrame();
                break;
            }
            entry.stack.push_back(nested);
            return true;
        }
        case Yield::Kind::Handle: {
            const RoutineHandle& handle = *wait.As<RoutineHandle>();
            if (!handle.IsRunning()) return true;
            if (handle.state_ == entry.state) {
                Log::Error("RoutineScheduler: " + Describe(entry) +
                           " yielded its own handle and would never go on; waiting one frame instead");
                wait = Yield::NextFrame();
            }
            break;
        }
    }
    Park(entry, std::move(wait));
    return false;
}

void RoutineScheduler::Park(RoutineEntry& entry, Yield wait) {
    entry.kind = wait.kind();
    entry.wait = std::move(wait);
    entry.waitFrame = Time::frameCount();
}

void RoutineScheduler::RequestStop(RoutineEntry& entry) {
    if (!entry.live || entry.stopRequested) return;
    if (entry.stepping) {
        // Its body is on the call stack: it reads as stopped now and is released when the step returns.
        entry.stopRequested = true;
        MarkEnded(entry, false);
        return;
    }
    Retire(entry);
}

void RoutineScheduler::MarkEnded(RoutineEntry& entry, bool hostGone) {
    if (!entry.state || !entry.state->entry) return;
    entry.state->entry = nullptr;
    // A routine dropped with its host, or stopped outside the phases, ends in no phase of its own;
    // its waiters then go on in the next update phase rather than in a fixed step.
    entry.state->endedPass = phaseDepth_ > 0 && !hostGone ? pass_ : 0;
    anyEnded_ = true;
}

void RoutineScheduler::Retire(RoutineEntry& entry, bool hostGone) {
    if (!entry.live) return;
    entry.live = false;
    entry.stopRequested = true;
    ++retired_;
    MarkEnded(entry, hostGone);
    // Move everything out first: the destructors of coroutine locals may call back into the scheduler.
    std::vector<std::shared_ptr<IEnumerator>> stack = std::move(entry.stack);
    entry.stack.clear();
    Yield wait = std::move(entry.wait);
    entry.wait = Yield{};
    entry.kind = Yield::Kind::NextFrame;
    while (!stack.empty()) stack.pop_back();  // innermost first
}

void RoutineScheduler::ReportFailure(const RoutineEntry& entry, const std::exception* failure) {
    const std::string where = Describe(entry) + " failed:";
    if (failure) {
        Log::Exception(*failure, where);
    } else {
        Log::Exception("unknown exception", where + " a value that is not a std::exception was thrown");
    }
}

void RoutineScheduler::CompactIfWorthIt() {
    // Dead records cost a flag test per phase; sweeping them costs a pass over the list, so wait
    // until there are enough of them.
    if (retired_ == 0 || (retired_ < 32 && retired_ * 4 < entries_.size())) return;
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& entry) { return !entry->live; });
    retired_ = 0;
}

}  // namespace engine
