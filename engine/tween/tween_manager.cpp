/*
 * Advances running tweens once per frame and answers the handles and lookups that refer to them.
 * Add stores a core in active_ and gives it a numbered slot; a handle is that slot plus a
 * generation, which Resolve checks. Update, run as a World system, moves each playing top-level
 * core with Goto, which works out the loop, renders the value or the sequence's children, then
 * runs the callbacks. A callback may kill the tween it belongs to, so Kill merely marks a core and
 * frees its slots. Compact releases the memory after the pass.
 */
#include "engine/tween/tween_manager.hpp"

#include <climits>
#include <cmath>
#include <exception>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {

using detail::TweenBody;
using detail::TweenCore;

namespace {

// Fixed-size records carved from blocks of kBlockRecords; freed records go on a free list and
// are handed out again, most recently freed first. Blocks live until the process ends.
class CorePool {
public:
    static CorePool& Instance() {
        // Never destroyed: the manager, itself static, still frees cores while the process ends.
        static CorePool* pool = new CorePool;
        return *pool;
    }
    // Hands out raw memory without running a constructor. An empty free list first grows by a
    // whole block, so free_ is non-null when it is read.
    void* Allocate() {
        if (free_ == nullptr) Grow();
        FreeRecord* record = free_;
        free_ = record->next;
        return record;
    }
    // The link to the next free record is written over the first bytes of the freed one, so the
    // list needs no storage of its own. Nothing may read a core once it has been released.
    void Release(void* memory) {
        auto* record = static_cast<FreeRecord*>(memory);
        record->next = free_;
        free_ = record;
    }

private:
    struct FreeRecord {
        FreeRecord* next;
    };
    static constexpr std::size_t kBlockRecords = 256;
    static constexpr std::size_t kRecordSize = (sizeof(TweenCore) + alignof(TweenCore) - 1) / alignof(TweenCore) * alignof(TweenCore);

    void Grow() {
        auto block = std::make_unique<std::byte[]>(kRecordSize * kBlockRecords);
        // Pushed in reverse, so records are handed out in address order.
        for (std::size_t i = kBlockRecords; i-- > 0;) Release(block.get() + i * kRecordSize);
        blocks_.push_back(std::move(block));
    }

    FreeRecord* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

}  // namespace

// Other sizes, such as that of a derived type, would not fit a pool record and go to the general
// heap. operator delete makes the same size test, so memory returns to the place it came from;
// change both together.
void* TweenCore::operator new(std::size_t size) {
    if (size != sizeof(TweenCore)) return ::operator new(size);
    return CorePool::Instance().Allocate();
}

void TweenCore::operator delete(void* memory, std::size_t size) {
    if (memory == nullptr) return;
    if (size != sizeof(TweenCore)) {
        ::operator delete(memory);
        return;
    }
    CorePool::Instance().Release(memory);
}

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

// The token is captured by the system's lambda, so it expires once the World has destroyed that
// lambda. Comparing World pointers alone would not do, since a new World can be allocated at the
// address of an old one. Installing resets first, which also drops tweens made while no World was
// running.
void TweenManager::EnsureInstalled() {
    World* world = World::Current();
    if (world == nullptr) return;
    if (world == installedWorld_ && !installedToken_.expired()) return;
    Reset();
    auto token = std::make_shared<int>(0);
    installedToken_ = token;
    installedWorld_ = world;
    world->AddSystem(FramePhase::Tweens, [this, token] { Update(); });
}

// Index 0 is skipped because slot 0 means no tween. Occupied slots include those of nested
// children, so their handles go stale too. Slots are emptied before active_ destroys the cores
// they point to.
void TweenManager::Reset() {
    // Tweens of a World that is gone: their handles read inactive from now on.
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].core != nullptr) {
            slots_[i].core = nullptr;
            ++slots_[i].generation;
            freeSlots_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    active_.clear();
    installedWorld_ = nullptr;
    installedToken_.reset();
    needsCompact_ = false;
}

// Sets aside capacity and creates no tweens. The extra slot makes up for slot 0, which holds none;
// zero or a negative count is ignored.
void TweenManager::Reserve(int tweens) {
    if (tweens > 0) {
        active_.reserve(static_cast<std::size_t>(tweens));
        slots_.reserve(static_cast<std::size_t>(tweens) + 1);
    }
}

std::uint32_t TweenManager::AllocateSlot(TweenCore& core) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].core = &core;
    core.slot = slot;
    return slot;
}

// Raising the generation is what invalidates old handles: if slot 5 was at generation 2, it moves
// to 3, and a handle holding (5, 2) no longer resolves even after slot 5 is reused. The check that
// the slot still points to this core keeps a slot from being put on the free list twice. Children
// of a sequence are freed along with it.
void TweenManager::FreeSlots(TweenCore& core) {
    if (core.slot != 0 && core.slot < slots_.size() && slots_[core.slot].core == &core) {
        slots_[core.slot].core = nullptr;
        ++slots_[core.slot].generation;
        freeSlots_.push_back(core.slot);
    }
    core.slot = 0;
    for (auto& item : core.items) {
        if (item.child) FreeSlots(*item.child);
    }
}

// EnsureInstalled must run first, because it may reset the slots and active_, which would discard
// a core added before it. The handle refers to a slot and not to a position in active_, so it
// survives growth and compaction of that vector.
Tween TweenManager::Add(std::unique_ptr<TweenCore> core) {
    EnsureInstalled();
    if (World::Current() == nullptr) Log::Error("Tween made with no World running; it will never update");
    core->bodyRaw = core->body.get();
    std::uint32_t slot = AllocateSlot(*core);
    // Children already placed in a sequence before it was registered keep their own slots.
    Tween handle(slot, slots_[slot].generation);
    active_.push_back(std::move(core));
    return handle;
}

// A World that has gone is noticed here as well, before any core pointer of its tweens is
// followed. The generation is compared before the core is read, since a reused slot may hold a
// different tween.
TweenCore* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (installedWorld_ != nullptr && installedToken_.expired()) Reset();
    if (slot == 0 || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    if (s.generation != generation || s.core == nullptr || s.core->Dead()) return nullptr;
    return s.core;
}

// A killed core has slot 0, so it yields a default handle.
Tween TweenManager::HandleOf(const TweenCore& core) const {
    if (core.slot == 0 || core.slot >= slots_.size()) return {};
    return Tween(core.slot, slots_[core.slot].generation);
}

// Moves ownership out of active_, leaving a null entry that loops over active_ must skip until
// Compact erases it. The core keeps its address and slot, so handles made earlier still resolve.
// Null is returned on refusal, and the tween then stays where it was. An endless child would give
// the sequence no fixed length, and a speed-based one would learn its length only on starting, so
// both settings are dropped.
std::unique_ptr<TweenCore> TweenManager::TakeForSequence(TweenCore& core, const TweenCore& sequence) {
    if (&core == &sequence || core.nested || core.Dead()) {
        Log::Error("Sequence: this tween cannot be added (it is the sequence itself, nested already or dead)");
        return nullptr;
    }
    if (core.startupDone || core.startFired || core.elapsed > 0.0) {
        Log::Error("Sequence: a tween that already started cannot be added");
        return nullptr;
    }
    for (auto& entry : active_) {
        if (entry.get() != &core) continue;
        std::unique_ptr<TweenCore> taken = std::move(entry);
        needsCompact_ = true;
        taken->nested = true;
        taken->playing = true;
        if (taken->loops < 0) {
            Log::Warning("Sequence: an endless tween inside a sequence plays once");
            taken->loops = 1;
        }
        if (taken->speedBased) {
            Log::Warning("Sequence: speed-based tweens inside a sequence read their duration as seconds");
            taken->speedBased = false;
        }
        return taken;
    }
    Log::Error("Sequence: the tween is not a top-level tween");
    return nullptr;
}

// The has flags tell a reference that was never set, which is fine, from one whose object has been
// torn down. Both read as empty.
bool TweenManager::TargetsGone(const TweenCore& core) const {
    return (core.hasTarget && !core.target) || (core.hasOwner && !core.owner);
}

void TweenManager::Fire(TweenCore& core, const std::function<void()>& callback) {
    if (!callback) return;
    // A copy, so a callback that replaces or clears itself keeps running safely.
    std::function<void()> call = callback;
    (void)core;
    call();
}

// Runs once per tween, when the delay has passed or Complete is called. A speed-based tween holds
// its speed in duration until now: a distance of 10 at speed 5 becomes 2 seconds. Distance is
// known only after the body has read its start value, hence the order. A speed of zero or less
// gives a zero length.
void TweenManager::Startup(TweenCore& core) {
    core.startupDone = true;
    if (core.body) {
        core.body->Startup(core.relative);
        if (core.speedBased) {
            const double speed = core.duration;
            core.duration = speed > 0.0 ? core.body->Distance() / speed : 0.0;
        }
    }
    // An endless zero-length tween would loop forever within one update.
    if (core.duration <= 0.0 && core.loops < 0) core.loops = 1;
}

void TweenManager::Render(TweenCore& core, int loopIndex, double fraction) {
    if (core.isSequence) {
        RenderSequence(core, loopIndex, fraction);
        return;
    }
    TweenBody* body = core.bodyRaw;
    if (body == nullptr) return;
    // Backward loops mirror the progress before easing, so they retrace the forward curve: a
    // fraction of 0.25 in loop 1 is evaluated at 0.75.
    const bool backward = core.loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    const float progress = static_cast<float>(backward ? 1.0 - fraction : fraction);
    const float eased = EaseCurve::Evaluate(core.ease, progress, core.overshoot, core.period);
    // The loop index shifts the value by whole changes. With start 0, change 3, loop 2 and eased
    // 0.5, the property body writes 0 + 3 * (0.5 + 2) = 7.5.
    body->Apply(eased, core.loopType == LoopType::Incremental ? loopIndex : 0);
    if (!core.onWaypointChange) return;
    const int waypoint = body->Waypoint();
    if (waypoint < 0) return;
    FireWaypoints(core, waypoint, loopIndex);
}

// Callbacks may kill the tween, so the walk stops as soon as the core is dead. As an example, take
// 4 waypoints, the last report 2 in loop 0, and waypoint 1 now reached in loop 1. Restart reports
// 3, then 0 and 1; Yoyo reports 3, then 2 and 1, without repeating the turning point.
void TweenManager::FireWaypoints(TweenCore& core, int waypoint, int loopIndex) {
    // Every waypoint crossed since the last report fires once, in the order it was passed, even
    // when a long frame jumps several at a time.
    auto fire = [&core](int n) {
        core.lastWaypoint = n;
        std::function<void(int)> call = core.onWaypointChange;
        if (call) call(n);
        return !core.Dead();
    };
    auto walk = [&fire](int from, int to) {
        // Exclusive of `from`, inclusive of `to`, in either direction.
        if (to > from) {
            for (int n = from + 1; n <= to; ++n) {
                if (!fire(n)) return false;
            }
        } else {
            for (int n = from - 1; n >= to; --n) {
                if (!fire(n)) return false;
            }
        }
        return true;
    };
    // Both values are saved before walking, because fire overwrites lastWaypoint and the next line
    // overwrites waypointLoop. A last value of -1 means nothing was reported yet, so the walk
    // starts with waypoint 0.
    const int last = core.lastWaypoint;
    const int previousLoop = core.waypointLoop;
    core.waypointLoop = loopIndex;
    if (last < 0) {
        walk(-1, waypoint);
        return;
    }
    if (loopIndex == previousLoop) {
        walk(last, waypoint);
        return;
    }
    // A new loop began: the rest of the one just finished first, in its own direction.
    const int count = core.bodyRaw ? core.bodyRaw->WaypointCount() : 0;
    const bool yoyo = core.loopType == LoopType::Yoyo;
    const bool previousBackward = yoyo && (previousLoop % 2) == 1;
    const int edge = previousBackward ? 0 : count - 1;
    if (!walk(last, edge)) return;
    if (yoyo) {
        walk(edge, waypoint);  // turning round at the end just reached
    } else {
        walk(-1, waypoint);
    }
}

namespace {

// Puts every item of a sequence back to its start, latest first so the earliest start value of a
// shared property is the one left.
void ResetTimeline(TweenManager& manager, TweenCore& sequence);

}  // namespace

void TweenManager::RenderSequence(TweenCore& core, int loopIndex, double fraction) {
    auto renderAt = [this, &core](int loop, double frac) {
        const bool backward = core.loopType == LoopType::Yoyo && (loop % 2) == 1;
        // The sequence's ease bends its whole timeline, and children then apply their own ease to
        // the time they are given.
        const double eased = EaseCurve::Evaluate(core.ease, static_cast<float>(backward ? 1.0 - frac : frac),
                                                 core.overshoot, core.period);
        const double pos = eased * core.duration;
        const std::size_t count = core.items.size();
        for (std::size_t n = 0; n < count; ++n) {
            // Playing backwards visits items from last to first, so where two children write the
            // same property, the earlier one writes last and its value stays.
            auto& item = core.items[backward ? count - 1 - n : n];
            if (!item.child) {
                // The fired flag makes a callback run once per crossing, not on each frame spent
                // beyond it. A backward pass clears it, so in a Yoyo sequence the callback runs
                // again on the way back and is ready for the next forward loop.
                if (!backward && !item.fired && pos >= item.at) {
                    item.fired = true;
                    Fire(core, item.callback);
                } else if (backward && item.fired && pos <= item.at) {
                    item.fired = false;
                    Fire(core, item.callback);
                }
            } else {
                TweenCore& child = *item.child;
                const double raw = pos - item.at;
                // A child the timeline has moved back past returns to time 0, once, because its
                // elapsed is then 0. A child not yet reached is left alone, so its start value is
                // read only when its turn comes.
                if (raw < 0.0) {
                    if (child.startupDone && child.elapsed > 0.0) Goto(child, 0.0);
                } else {
                    // Time is capped at the child's end: a child placed at 1 with a total of 2
                    // gets 2 when pos is 5. The cap gives the identical number on later frames, so
                    // the equality test holds and a finished child is not rendered again.
                    const double t = std::min(raw, child.TotalDuration());
                    if (!(child.rendered && t == child.elapsed)) Goto(child, t);
                }
            }
            if (core.Dead()) return;
        }
    };

    // A long frame can cross several loops. Going from loop 0 to 2 plays loops 0 and 1 to their
    // ends, so their remaining callbacks run, before loop 2 is rendered. Yoyo skips the reset
    // because its next loop runs the same timeline back from where it stands.
    if (core.renderedLoop >= 0 && loopIndex > core.renderedLoop) {
        // Finish the loop we were in, then start the timeline again for the next one.
        for (int loop = core.renderedLoop; loop < loopIndex; ++loop) {
            renderAt(loop, 1.0);
            if (core.Dead()) return;
            if (core.loopType != LoopType::Yoyo) ResetTimeline(*this, core);
        }
    }
    core.renderedLoop = loopIndex;
    renderAt(loopIndex, fraction);
}

namespace {

// Writes start values straight through the body instead of through Goto, so no callbacks run.
// Children that never started are not written, since their start value has not been read yet.
// Nested sequences are reset in the same way.
void ResetTimeline(TweenManager& manager, TweenCore& sequence) {
    for (auto it = sequence.items.rbegin(); it != sequence.items.rend(); ++it) {
        it->fired = false;
        if (!it->child) continue;
        TweenCore& child = *it->child;
        if (child.startupDone) {
            if (child.isSequence) {
                ResetTimeline(manager, child);
            } else if (child.body) {
                child.body->Apply(0.f, 0);
            }
        }
        child.elapsed = 0.0;
        child.completedLoops = 0;
        child.completeFired = false;
        child.renderedLoop = -1;
        child.lastWaypoint = -1;
        child.waypointLoop = 0;
    }
}

}  // namespace

// Time is absolute and includes the delay, so the same call moves a tween forward or backward. Any
// callback may kill the tween or its root, hence the Dead check after each one; without it, later
// callbacks would still run on an ended tween.
void TweenManager::Goto(TweenCore& core, double time) {
    if (core.Dead()) return;
    // Checked before anything is read or written. A child that lost its target ends its whole
    // sequence, because the root is what gets killed.
    if (TargetsGone(core)) {
        if (verboseLogs) {
            Log::Info("Tween" + (core.root->id.empty() ? std::string() : " \"" + core.root->id + "\"") +
                      " ended: its target or owner is gone");
        }
        Kill(*core.root);
        return;
    }
    const double previous = core.elapsed;
    core.elapsed = time;
    if (time < core.delay) {
        // Moved back before the start (a sequence playing backwards): show the start value.
        if (core.startupDone && previous >= core.delay) {
            Render(core, 0, 0.0);
            core.completedLoops = 0;
            core.completeFired = false;
        }
        return;
    }
    if (!core.startupDone) Startup(core);
    if (!core.startFired) {
        core.startFired = true;
        Fire(core, core.onStart);
        if (core.Dead()) return;
    }

    // With delay 1, duration 2 and 3 loops, time 4.5 gives local 3.5, loop index 1 and fraction
    // 0.75. Time 7 gives local 6, which reaches 2 * 3, so the tween is finished and shows loop 2
    // at fraction 1. Finishing is tested first; otherwise the end would read as the start of a
    // fourth loop.
    const double local = time - core.delay;
    const bool endless = core.loops < 0;
    const int loops = endless ? INT_MAX : std::max(1, core.loops);
    int loopIndex = 0;
    double fraction = 1.0;
    bool finished = false;
    if (core.duration <= 0.0) {
        finished = true;
        loopIndex = endless ? 0 : loops - 1;
    } else if (!endless && local >= core.duration * loops) {
        finished = true;
        loopIndex = loops - 1;
    } else {
        const double loopsPassed = std::floor(local / core.duration);
        // Clamped before the cast, because converting a double too large for int is undefined
        // behaviour.
        loopIndex = loopsPassed >= static_cast<double>(INT_MAX - 1) ? INT_MAX - 1 : static_cast<int>(loopsPassed);
        fraction = (local - loopIndex * core.duration) / core.duration;
    }

    Render(core, loopIndex, fraction);
    if (core.Dead()) return;
    core.rendered = true;

    // Called in place, without the copy Fire makes on each call. While firingUpdate is set, a
    // replacement waits in nextOnUpdate and is swapped in afterwards, so the running function is
    // not destroyed under itself.
    if (core.onUpdate) {
        core.firingUpdate = true;
        core.onUpdate();
        core.firingUpdate = false;
        if (core.hasNextOnUpdate) {
            core.onUpdate = std::move(core.nextOnUpdate);
            core.nextOnUpdate = nullptr;
            core.hasNextOnUpdate = false;
        }
        if (core.Dead()) return;
    }

    // OnStepComplete runs once for each loop crossed, so a jump from 1 completed loop to 3 runs it
    // twice. Moving backwards lowers the count without callbacks, and those loops are reported
    // again when replayed.
    const int reached = finished ? loops : loopIndex;
    if (reached > core.completedLoops) {
        while (core.completedLoops < reached) {
            ++core.completedLoops;
            Fire(core, core.onStepComplete);
            if (core.Dead()) return;
        }
    } else {
        core.completedLoops = reached;
    }

    if (!finished) {
        core.completeFired = false;
        return;
    }
    // A nested tween lives on after its end, so this flag stops it from completing again on later
    // calls. It is cleared when time moves back before the end.
    if (core.completeFired) return;
    core.completeFired = true;
    Fire(core, core.endCall);
    if (core.Dead()) return;
    Fire(core, core.onComplete);
    if (core.Dead()) return;
    // A nested child is kept because its sequence may play it again in another loop.
    if (!core.nested) Kill(core);
}

// Handles go inactive at once, but the core stays in memory until Compact, so callers further up
// the stack can still test Dead after a callback. There is no nested check here, unlike in Pause
// or Complete.
void TweenManager::Kill(TweenCore& core) {
    if (core.killed) return;
    core.killed = true;
    core.playing = false;
    FreeSlots(core);
    needsCompact_ = true;
}

void TweenManager::Complete(TweenCore& core) {
    if (core.Dead() || core.nested) return;
    // Start values are read before jumping, so the end of a relative or speed-based tween is known.
    if (!core.startupDone) Startup(core);
    // Read after Startup, which may turn an endless zero-length tween into a single loop and set a
    // speed-based duration. Goto does not look at playing, so a paused tween completes too.
    if (core.loops >= 0) {
        Goto(core, core.TotalDuration());
        if (!core.Dead()) Kill(core);
        return;
    }
    // Endless: to the end of the loop it is in.
    Goto(core, core.delay + core.duration * (core.completedLoops + 1));
    if (core.Dead()) return;
    if (!core.completeFired) {
        core.completeFired = true;
        Fire(core, core.endCall);
        if (core.Dead()) return;
        Fire(core, core.onComplete);
        if (core.Dead()) return;
    }
    Kill(core);
}

void TweenManager::Pause(TweenCore& core) {
    if (core.Dead() || core.nested || !core.playing) return;
    core.playing = false;
    Fire(core, core.onPause);
}

void TweenManager::Play(TweenCore& core) {
    if (core.Dead() || core.nested) return;
    core.playing = true;
}

// startupDone is kept, so the next play uses the start value read the first time, while clearing
// startFired lets OnStart run again. Playing is cleared directly, so OnPause does not run. With
// elapsed at 0, the delay is waited out again.
void TweenManager::Rewind(TweenCore& core) {
    if (core.Dead() || core.nested) return;
    if (core.isSequence) {
        ResetTimeline(*this, core);
    } else if (core.body && core.startupDone) {
        core.body->Apply(0.f, 0);
    }
    core.elapsed = 0.0;
    core.completedLoops = 0;
    core.renderedLoop = -1;
    core.lastWaypoint = -1;
    core.waypointLoop = 0;
    core.startFired = false;
    core.completeFired = false;
    core.rendered = false;
    core.playing = false;
}

// Addresses are compared, so a tween on a component is found through the component or through its
// GameObject.
bool TweenManager::MatchesTarget(const TweenCore& core, const Object& target) const {
    return core.targetKey == &target || core.targetObject == &target;
}

namespace {

// The action may run callbacks that add tweens and make the vector reallocate, so entries are
// reached by index and the core through its own stable pointer. Tweens added meanwhile are not
// visited, and the second bound covers a list that shrank. Children of sequences are not in
// active_ and so are not matched.
template <class Pred, class Act>
int ForEachTopLevel(std::vector<std::unique_ptr<TweenCore>>& active, Pred pred, Act act) {
    int n = 0;
    const std::size_t count = active.size();
    for (std::size_t i = 0; i < count && i < active.size(); ++i) {
        TweenCore* core = active[i].get();
        if (core == nullptr || core->killed || !pred(*core)) continue;
        act(*core);
        ++n;
    }
    return n;
}

}  // namespace

// Reading c.killed after the action works because killed cores are not freed until Compact.
int TweenManager::KillById(std::string_view id, bool complete) {
    return ForEachTopLevel(active_, [id](const TweenCore& c) { return c.id == id; },
                           [this, complete](TweenCore& c) { complete ? Complete(c) : Kill(c); if (!c.killed) Kill(c); });
}

int TweenManager::KillByTarget(const Object& target, bool complete) {
    return ForEachTopLevel(active_, [this, &target](const TweenCore& c) { return MatchesTarget(c, target); },
                           [this, complete](TweenCore& c) { complete ? Complete(c) : Kill(c); if (!c.killed) Kill(c); });
}

int TweenManager::CompleteById(std::string_view id) {
    return ForEachTopLevel(active_, [id](const TweenCore& c) { return c.id == id; },
                           [this](TweenCore& c) { Complete(c); });
}

int TweenManager::KillAll(bool complete) {
    return ForEachTopLevel(active_, [](const TweenCore&) { return true; },
                           [this, complete](TweenCore& c) { complete ? Complete(c) : Kill(c); if (!c.killed) Kill(c); });
}

// The list is gathered after the OnPause callbacks have run, and it includes tweens that were
// paused before this call.
std::vector<Tween> TweenManager::PauseAll() {
    ForEachTopLevel(active_, [](const TweenCore& c) { return c.playing; }, [this](TweenCore& c) { Pause(c); });
    return PausedTweens();
}

int TweenManager::PlayAll() {
    return ForEachTopLevel(active_, [](const TweenCore& c) { return !c.playing; }, [this](TweenCore& c) { Play(c); });
}

int TweenManager::PauseById(std::string_view id) {
    return ForEachTopLevel(active_, [id](const TweenCore& c) { return c.playing && c.id == id; },
                           [this](TweenCore& c) { Pause(c); });
}

int TweenManager::PlayById(std::string_view id) {
    return ForEachTopLevel(active_, [id](const TweenCore& c) { return !c.playing && c.id == id; },
                           [this](TweenCore& c) { Play(c); });
}

// A paused tween counts. One whose target or owner is gone does not, even if no update has ended
// it yet.
bool TweenManager::IsTweening(const Object& target) const {
    for (const auto& core : active_) {
        if (core && !core->killed && !TargetsGone(*core) && MatchesTarget(*core, target)) return true;
    }
    return false;
}

std::vector<Tween> TweenManager::PausedTweens() const {
    std::vector<Tween> out;
    for (const auto& core : active_) {
        if (core && !core->killed && !core->playing) out.push_back(HandleOf(*core));
    }
    return out;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& core : active_) n += (core && !core->killed) ? 1 : 0;
    return n;
}

int TweenManager::PlayingCount() const {
    int n = 0;
    for (const auto& core : active_) n += (core && !core->killed && core->playing) ? 1 : 0;
    return n;
}

// The updating_ flag turns a call from inside a callback into a no-op, so a frame's time is not
// applied twice.
void TweenManager::Update() {
    if (updating_) return;
    updating_ = true;
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    // Tweens made during this pass wait for the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* core = active_[i].get();
        if (core == nullptr || core->killed || !core->playing) continue;
        const double dt = core->unscaled ? unscaled : scaled;
        // At time scale 0 a tween already shown has nothing to do, but one not yet rendered still
        // goes through, so a tween without delay shows its first value.
        if (dt <= 0.0 && core->rendered) continue;
        try {
            Goto(*core, core->elapsed + dt);
        } catch (const std::exception& e) {
            // A throwing callback ends its own top-level tween, and the rest of the pass goes on.
            Log::Exception(e, "Tween callback: ");
            Kill(*core);
        }
    }
    updating_ = false;
    Compact();
}

// Erasing destroys the cores and shifts the indices, so Update calls this only after its loop. The
// flag spares the scan when nothing was killed or moved into a sequence.
void TweenManager::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(active_, [](const std::unique_ptr<TweenCore>& core) { return !core || core->killed; });
}

}  // namespace engine
