/*
 * Builds a sequence's timeline from items, each holding a child tween or a callback and its time
 * in seconds. Each builder call first passes Editable, then changes the core; a refused call
 * changes nothing and still returns the sequence, so a chain continues. `duration` is the current
 * end, where Append places the next tween, and `lastInsertAt` is the start that Join reuses. A
 * placed tween is taken from the TweenManager and owned by its item from then on.
 */
#include "engine/tween/sequence.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/tween/tween_core.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

using detail::SequenceItem;
using detail::TweenCore;

namespace {

// A running timeline cannot take new items without jumping.
TweenCore* Editable(TweenCore* core, const char* what) {
    // A handle without a core is ignored silently, while the misuses below are logged.
    if (core == nullptr) return nullptr;
    if (!core->isSequence) {
        Log::Error(std::string("Sequence.") + what + ": the handle is not a sequence");
        return nullptr;
    }
    if (core->nested) {
        Log::Error(std::string("Sequence.") + what + ": the sequence is inside another one; nothing is added");
        return nullptr;
    }
    // `elapsed` includes the delay, so a sequence still waiting in its delay is already closed to
    // new items.
    if (core->startFired || core->elapsed > 0.0) {
        Log::Error(std::string("Sequence.") + what + ": the sequence already started; nothing is added");
        return nullptr;
    }
    return core;
}

bool ValidTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.f) return true;
    Log::Error(std::string("Sequence.") + what + ": the time must be a finite number of seconds >= 0");
    return false;
}

// A placed sequence brings its own children along. They must point at the outermost sequence too,
// because Tween::IsPlaying asks the root whether it is playing.
void SetRoot(TweenCore& core, TweenCore* root) {
    core.root = root;
    for (auto& item : core.items) {
        if (item.child) SetRoot(*item.child, root);
    }
}

void Place(TweenCore& sequence, double at, std::unique_ptr<TweenCore> child) {
    SetRoot(*child, sequence.root);
    const double end = at + child->TotalDuration();
    SequenceItem item;
    item.at = at;
    item.child = std::move(child);
    sequence.items.push_back(std::move(item));
    sequence.lastInsertAt = at;
    // A child that ends within the timeline leaves its length alone: at 1 s with a total of 0.5 s,
    // a duration of 1.2 becomes 1.5, but 2 stays 2.
    sequence.duration = std::max(sequence.duration, end);
}

void PlaceTween(TweenCore* sequence, double at, const Tween& tween, const char* what) {
    auto& manager = TweenManager::Instance();
    if (sequence == nullptr) return;
    if (!tween.IsActive()) {
        Log::Error(std::string("Sequence.") + what + ": the tween is not active; nothing is added");
        return;
    }
    // Resolve the child through a fresh handle lookup: the public handle hides the core.
    struct Peek : Tween {
        explicit Peek(const Tween& t) : Tween(t) {}
        TweenCore* Get() const { return Core(); }
    };
    TweenCore* child = Peek(tween).Get();
    if (child == nullptr) return;
    // Climbs from the sequence to the core that is its own root. This must come before the child
    // is taken, or a sequence appended to itself would become its own item.
    for (const TweenCore* up = sequence; up != nullptr;) {
        if (up == child) {
            Log::Error(std::string("Sequence.") + what + ": a sequence cannot contain itself");
            return;
        }
        up = up->root == up ? nullptr : up->root;
    }
    std::unique_ptr<TweenCore> taken = manager.TakeForSequence(*child, *sequence);
    if (taken) Place(*sequence, at, std::move(taken));
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    TweenCore* core = Editable(Core(), "Append");
    // Two appended tweens of 0.2 s and 0.5 s start at 0 and 0.2, leaving the end at 0.7.
    if (core) PlaceTween(core, core->duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenCore* core = Editable(Core(), "Join");
    if (core) PlaceTween(core, core->lastInsertAt, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    TweenCore* core = Editable(Core(), "Insert");
    if (core && ValidTime(atSeconds, "Insert")) PlaceTween(core, atSeconds, tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenCore* core = Editable(Core(), "AppendCallback");
    if (core) return InsertCallback(static_cast<float>(core->duration), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenCore* core = Editable(Core(), "InsertCallback");
    if (core == nullptr || !ValidTime(atSeconds, "InsertCallback")) return *this;
    SequenceItem item;
    item.at = atSeconds;
    item.callback = std::move(callback);
    core->items.push_back(std::move(item));
    // `lastInsertAt` stays as it is, so a Join after a callback still lines up with the last
    // placed tween.
    core->duration = std::max(core->duration, static_cast<double>(atSeconds));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenCore* core = Editable(Core(), "AppendInterval");
    // No item is stored; only the end moves, and the next Append starts after the gap.
    if (core && ValidTime(seconds, "AppendInterval")) core->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenCore* core = Editable(Core(), "PrependInterval");
    if (core == nullptr || !ValidTime(seconds, "PrependInterval")) return *this;
    // Everything moves by the same amount, `lastInsertAt` included, so a later Join still meets
    // its tween. Items at 0 and 0.2 with 1 s prepended move to 1 and 1.2.
    for (auto& item : core->items) item.at += seconds;
    core->lastInsertAt += seconds;
    core->duration += seconds;
    return *this;
}

}  // namespace engine
