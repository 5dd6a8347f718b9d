// The frame: its phases in order, the systems plugged into its slots, the per-hook component lists
// and the queue of pending OnBegins.
#include "engine/core/world.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world_hooks.hpp"

namespace engine {

void World::Frame(float realDelta) {
    // Clears the flag on every way out of Frame, also when an exception leaves it.
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    Time::BeginFrame(realDelta);
    RunSystems(FramePhase::Input);
    // Begins run twice a frame: here for components left over from the previous frame, such as
    // those of a scene loaded in its last step, and again before Tick for those that fixed steps
    // or pointer events brought in.
    RunBegins();
    RunFixedSteps();
    RunSystems(FramePhase::PointerEvents);
    RunBegins();
    RunPhase(tickList_, &Component::Tick, "Tick");
    routines_.RunUpdatePhase();
    RunTimedCalls();
    RunSystems(FramePhase::Tweens);
    RunPhase(lateTickList_, &Component::LateTick, "LateTick");
    // Comes before rendering, so objects destroyed during this frame's updates are gone when the
    // cameras draw.
    ProcessDestroys();
    RunSystems(FramePhase::Render);
    routines_.RunEndOfFramePhase();
    ProcessDestroys();
    ProcessSceneLoads();
    RunSystems(FramePhase::AfterSceneLoad);
    // Has to stay last, because it frees the torn-down objects that earlier phases may still point
    // to.
    CompactLists();
}

int World::AddSystem(FramePhase phase, std::function<void()> system, int order) {
    int key = nextSystemKey_++;
    System entry{key, phase, order, std::move(system)};
    // Lower orders run first and equal ones in the order they were added: with 0, 0, 10 present, a
    // new 0 goes in at index 2.
    auto at = std::upper_bound(systems_.begin(), systems_.end(), entry, [](const System& a, const System& b) {
        return a.order < b.order;
    });
    systems_.insert(at, std::move(entry));
    return key;
}

void World::RemoveSystem(int key) {
    std::erase_if(systems_, [key](const System& s) { return s.key == key; });
}

void World::RunSystems(FramePhase phase) {
    // Systems may add or remove systems; walk a snapshot of the keys.
    std::vector<int> keys;
    for (const System& s : systems_) {
        if (s.phase == phase) keys.push_back(s.key);
    }
    for (int key : keys) {
        auto it = std::find_if(systems_.begin(), systems_.end(), [key](const System& s) { return s.key == key; });
        // A system removed by an earlier one in this pass is skipped; one added during the pass
        // first runs the next time its phase comes up.
        if (it == systems_.end()) continue;
        // Works on a copy, so a system may remove itself without destroying the function that is
        // still running.
        std::function<void()> run = it->run;
        try {
            run();
        } catch (const std::exception& e) {
            Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in a frame system)");
        }
    }
}

std::vector<Component*> World::GuiCandidates() {
    MergePending(guiList_);
    std::vector<Component*> out;
    for (Component* c : guiList_.items) {
        if (!c || c->torn_ || c->marked_ || !(c->hooks_ & guiList_.hookBit)) continue;
        // Unlike RunPhase this does not ask for begun_, so a component can be listed before its
        // OnBegin.
        if (!c->created_ || !c->on_) continue;
        out.push_back(c);
    }
    return out;
}

// New components wait in pending because adding and sorting them during RunPhase would shift the
// entries it is walking. They join when the list is next used.
void World::MergePending(PhaseList& list) {
    if (list.pending.empty()) return;
    for (Component* c : list.pending) list.items.push_back(c);
    list.pending.clear();
    std::stable_sort(list.items.begin(), list.items.end(), detail::ByOrderThenSerial);
}

void World::RunPhase(PhaseList& list, void (Component::*hook)(), const char* hookName) {
    MergePending(list);
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.items[i];
        if (!c || !(c->hooks_ & list.hookBit)) continue;
        // Tested right before each call, since an earlier hook in the same pass may have disabled
        // or destroyed this component. begun_ ensures that no tick comes before OnBegin.
        if (!c->on_ || !c->begun_ || c->marked_ || c->torn_) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            detail::LogHookFailure(hookName, *c, e);
        }
    }
}

void World::RunBegins() {
    if (beginQueue_.empty()) return;
    std::vector<Component*> queue;
    // Components queued by an OnBegin go into the fresh queue and wait for the next RunBegins.
    queue.swap(beginQueue_);
    std::stable_sort(queue.begin(), queue.end(), detail::ByOrderThenSerial);
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i];
        if (!c || c->torn_ || c->begun_) continue;
        if (c->marked_) continue;  // a marked component never begins
        if (!c->on_) {
            // beginQueued_ stays true, so activating the component later does not add a second
            // entry.
            beginQueue_.push_back(c);  // waits until it is active and enabled
            continue;
        }
        c->begun_ = true;
        c->beginQueued_ = false;
        try {
            c->OnBegin();
        } catch (const std::exception& e) {
            detail::LogHookFailure("OnBegin", *c, e);
        }
    }
}

void World::RunFixedSteps() {
    // While time is stopped the leftover in the accumulator is kept untouched.
    if (Time::timeScale() <= 0.f) return;
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // Never spiral: at most as many steps as the clamped frame allows.
    int steps = 0;
    // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 is carried over; another
    // 0.05 makes 0.06 and gives three. The small tolerance lets a sum that rounding left just
    // under a full step still count. Time beyond 64 steps stays in the accumulator.
    while (fixedAccumulator_ + 1e-9 >= step && steps < 64) {
        fixedAccumulator_ -= step;
        ++steps;
        Time::BeginFixedStep();
        RunPhase(fixedTickList_, &Component::FixedTick, "FixedTick");
        RunSystems(FramePhase::FixedStep);
        routines_.RunFixedPhase();
        Time::EndFixedStep();
    }
}

void World::CompactLists() {
    auto compact = [](PhaseList& list) {
        // The hook bit test also removes live components that turned out not to have this hook.
        std::erase_if(list.items, [&](Component* c) { return !c || c->torn_ || !(c->hooks_ & list.hookBit); });
        // Components torn down before their first phase are still waiting in `pending`.
        std::erase_if(list.pending, [](Component* c) { return !c || c->torn_; });
    };
    bool anyDead = !graveyard_.empty();
    // Every list with raw pointers must be purged before the graveyard is cleared, or the next
    // phase would read freed memory. A new list of Component pointers needs its own purge here.
    if (anyDead) {
        compact(tickList_);
        compact(lateTickList_);
        compact(fixedTickList_);
        compact(guiList_);
        std::erase_if(allComponents_, [](Component* c) { return c->torn_; });
        std::erase_if(beginQueue_, [](Component* c) { return c->torn_; });
        graveyard_.clear();
    } else {
        // Drop components whose default hook ran (they do not have that hook).
        for (PhaseList* list : {&tickList_, &lateTickList_, &fixedTickList_, &guiList_}) {
            // Without any dead components the purge only saves needless visits, so it runs on
            // every 30th frame.
            if (!list->items.empty() && Time::frameCount() % 30 == 0) compact(*list);
        }
    }
}

}  // namespace engine
