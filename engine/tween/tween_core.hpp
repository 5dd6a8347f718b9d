#pragma once
// Internal record behind a Tween handle, shared by the tween manager, sequences and the tween
// verbs. Game code uses tween.hpp, sequence.hpp and tweens.hpp instead.
//
// A tweener animates one value through a TweenBody; a sequence drives child cores placed at
// times on its own timeline. Both are advanced by TweenManager::Goto to an absolute time (delay
// included), which runs the callbacks crossed on the way.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine::detail {

// The value side of a tweener.
class TweenBody {
public:
    virtual ~TweenBody() = default;
    // Reads the start value (a "to" tween when its delay ends). Skipped after ApplyFrom.
    virtual void Startup(bool relative) = 0;
    // Makes the given value the start, the current one the end, and applies the start.
    virtual void ApplyFrom(bool relative) = 0;
    // Writes the value at eased progress `eased` of loop `loopIndex` (loops offset the value only
    // for incremental loops).
    virtual void Apply(float eased, int incrementalLoops) = 0;
    // Length of the change, for speed-based durations.
    virtual float Distance() const = 0;
    // The path index passed, for OnWaypointChange; -1 when the body has no waypoints.
    virtual int Waypoint() const { return -1; }
    // How many waypoints the body has (0 when it has none).
    virtual int WaypointCount() const { return 0; }
};

template <class T>
inline float ValueDistance(const T& change) {
    if constexpr (std::is_same_v<T, float>) {
        return std::fabs(change);
    } else if constexpr (std::is_same_v<T, Color>) {
        return std::sqrt(change.r * change.r + change.g * change.g + change.b * change.b + change.a * change.a);
    } else {
        return change.magnitude();
    }
}

template <class T>
inline bool ValueIsFinite(const T& v) {
    if constexpr (std::is_same_v<T, float>) {
        return std::isfinite(v);
    } else if constexpr (std::is_same_v<T, Color>) {
        return std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b) && std::isfinite(v.a);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return std::isfinite(v.x) && std::isfinite(v.y);
    } else {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
}

// A value read and written through a getter and a setter; `given` is the end value asked for (or
// the start value of a "from" tween).
template <class T>
class PropertyBody final : public TweenBody {
public:
    PropertyBody(std::function<T()> getter, std::function<void(const T&)> setter, T given)
        : getter_(std::move(getter)), setter_(std::move(setter)), given_(given) {}

    void Startup(bool relative) override {
        if (fromApplied_) return;
        start_ = getter_ ? getter_() : T{};
        end_ = relative ? start_ + given_ : given_;
        change_ = end_ - start_;
    }
    void ApplyFrom(bool relative) override {
        end_ = getter_ ? getter_() : T{};
        start_ = relative ? end_ + given_ : given_;
        change_ = end_ - start_;
        fromApplied_ = true;
        if (setter_) setter_(start_);
    }
    void Apply(float eased, int incrementalLoops) override {
        T value = start_ + change_ * (eased + static_cast<float>(incrementalLoops));
        if (setter_) setter_(value);
    }
    float Distance() const override { return ValueDistance(change_); }

private:
    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T given_;
    T start_{};
    T end_{};
    T change_{};
    bool fromApplied_ = false;
};

// A property of one object read through get(C&) and written through set(C&, T): the common case
// of the verbs, with no std::function between the update and the write.
template <class C, class T, class Get, class Set>
class FieldBody final : public TweenBody {
public:
    FieldBody(C& object, Get get, Set set, T given) : ref_(object), get_(get), set_(set), given_(given) {}

    void Startup(bool relative) override {
        if (fromApplied_) return;
        start_ = Read();
        end_ = relative ? start_ + given_ : given_;
        change_ = end_ - start_;
    }
    void ApplyFrom(bool relative) override {
        end_ = Read();
        start_ = relative ? end_ + given_ : given_;
        change_ = end_ - start_;
        fromApplied_ = true;
        if (C* object = ref_.get()) set_(*object, start_);
    }
    void Apply(float eased, int incrementalLoops) override {
        if (C* object = ref_.get()) set_(*object, start_ + change_ * (eased + static_cast<float>(incrementalLoops)));
    }
    float Distance() const override { return ValueDistance(change_); }

private:
    T Read() const {
        C* object = ref_.get();
        return object ? get_(*object) : T{};
    }

    Ref<C> ref_;
    [[no_unique_address]] Get get_;
    [[no_unique_address]] Set set_;
    T given_;
    T start_{};
    T end_{};
    T change_{};
    bool fromApplied_ = false;
};

struct TweenCore;

// One entry on a sequence's timeline: a child tween or a callback.
struct SequenceItem {
    double at = 0.0;
    std::unique_ptr<TweenCore> child;  // null for a callback
    std::function<void()> callback;
    bool fired = false;
};

struct TweenCore {
    // Fields read on every update come first, so a frame touches as few cache lines as it can.
    // --- state ---
    double elapsed = 0.0;  // delay included
    double delay = 0.0;
    double duration = 0.0;  // one loop
    TweenCore* root = this;  // the top-level tween this one is driven by
    TweenBody* bodyRaw = nullptr;
    int loops = 1;  // -1: endless
    int completedLoops = 0;
    int renderedLoop = -1;
    int lastWaypoint = -1;
    int waypointLoop = 0;  // the loop the last waypoint was reported in
    std::uint32_t slot = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = -1.f;
    float period = 0.f;
    bool playing = true;
    bool killed = false;
    bool startupDone = false;
    bool startFired = false;
    bool completeFired = false;
    bool rendered = false;
    bool nested = false;
    bool unscaled = false;
    bool hasTarget = false;
    bool hasOwner = false;
    bool relative = false;
    bool speedBased = false;
    bool isSequence = false;
    bool firingUpdate = false;
    bool hasNextOnUpdate = false;

    // Liveness: a tween dies silently once a target or its owner is torn down.
    RefBase target;
    RefBase owner;
    const Object* targetKey = nullptr;
    const Object* targetObject = nullptr;  // the GameObject of a component target

    std::function<void()> onUpdate;
    std::function<void()> onStart, onStepComplete, onPause, onComplete;
    std::function<void(int)> onWaypointChange;
    std::function<void()> endCall;       // delayed calls: runs at the end, before OnComplete
    std::function<void()> nextOnUpdate;  // set while OnUpdate runs, swapped in after it
    std::string id;

    std::unique_ptr<TweenBody> body;  // tweeners
    std::vector<SequenceItem> items;  // sequences
    double lastInsertAt = 0.0;        // where Join places the next tween

    // Cores come from a pool of contiguous blocks, so the update walks neighbouring memory and
    // making or ending a tween seldom reaches the general heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    bool Dead() const { return killed || root->killed; }
    double TotalDuration() const {
        const int n = loops < 0 ? 1 : (loops < 1 ? 1 : loops);
        return delay + duration * n;
    }
};

}  // namespace engine::detail
