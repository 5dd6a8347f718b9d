#pragma once
// TutorialPrimitiveBase: one gesture of the finger (a tap at a point, a swipe between two points
// ...), played on a finger by a tween. A finger tutorial chains primitives through their
// completion callbacks; the gesture classes (Tap, Swipe, DragNDrop ...) derive from this base.
//
//   auto tap = std::make_shared<Tap>(engine::Vector3(1, 2, 0), false);
//   tap->SetLoops(3).OnComplete([] { ... });
//   tap->SetDelay<Tap>(0.5f);                  // the typed setters of the base
//
// Primitives are shared objects: make them with std::make_shared, since the tutorial and the
// tweens' callbacks refer to them weakly. A play is: show the finger, choose its clip
// (DefineAnimation), create the tween (CreateTweens, which kills the previous one first). The
// tween is owned by the finger and dies with it without running callbacks.
//
// Callback lists run in order of adding, with the callbacks they hold when the event fires. A
// callback that appends to the list being run stops that run with a logged error.
// Units: seconds, world units.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "toolkit/tutorials/finger.hpp"

namespace Zorv_Tutorials {

using Callback = std::function<void()>;
using CallbackList = std::vector<Callback>;

// Runs each callback of the list in order. A callback that appends to the list stops the run with
// a logged error; the callbacks run from copies, so the append cannot pull one from under itself.
void RunCallbacks(CallbackList& list);

// The settings bundle every primitive but the drag-and-drop applies to its one tween.
struct TweenParams {
    std::function<void()> onStart, onUpdate, onStepComplete, onWaypointChange, onComplete;
    int loops = 1;
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Ease ease = engine::Ease::Linear;
    bool unscaledTime = false;
    float delay = 0.f;
    bool speedBased = false;

    engine::Tween& ApplyTo(engine::Tween& tween) const;
};

class TutorialPrimitiveBase : public std::enable_shared_from_this<TutorialPrimitiveBase> {
public:
    CallbackList onStartCallbacks;
    CallbackList onCompleteCallbacks;
    CallbackList onStepCompleteCallbacks;
    CallbackList onPauseCallbacks;  // only the drag tween of a drag-and-drop runs it
    CallbackList onUpdateCallbacks;
    CallbackList onWaypointChangeCallbacks;
    int loops = 1;  // -1: without end
    engine::LoopType loopType = engine::LoopType::Restart;
    float duration = 1.f;  // seconds; only the hold, drag and drag-and-drop read it
    float delay = 0.f;
    engine::Ease ease = engine::Ease::Linear;
    bool speedBased = false;
    bool unscaledTime = false;
    engine::Ref<Finger> finger;

    TutorialPrimitiveBase() = default;
    TutorialPrimitiveBase(const TutorialPrimitiveBase&) = delete;
    TutorialPrimitiveBase& operator=(const TutorialPrimitiveBase&) = delete;
    virtual ~TutorialPrimitiveBase() = default;

    // Stops the tween without running the completion callbacks; harmless when nothing runs.
    virtual void Kill() = 0;
    virtual void Pause() = 0;
    // Kill, then the completion callbacks.
    virtual void Complete() = 0;
    virtual void DefineAnimation() {}
    virtual void CreateTweens() {}

    // --- typed fluent setters; T must be this primitive's class or one of its bases (std::bad_cast
    // otherwise) ---
    template <class T = TutorialPrimitiveBase>
    T& OnStart(Callback callback) { onStartCallbacks.push_back(std::move(callback)); return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& OnComplete(Callback callback) { onCompleteCallbacks.push_back(std::move(callback)); return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& OnStepComplete(Callback callback) { onStepCompleteCallbacks.push_back(std::move(callback)); return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& OnPause(Callback callback) { onPauseCallbacks.push_back(std::move(callback)); return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& OnUpdate(Callback callback) { onUpdateCallbacks.push_back(std::move(callback)); return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& OnWayPointChange(Callback callback) { onWaypointChangeCallbacks.push_back(std::move(callback)); return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& SetDelay(float seconds) { delay = seconds; return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& SetLoops(int cycles, engine::LoopType type) { loops = cycles; loopType = type; return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& SetSpeedBase() { speedBased = true; return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& SetEase(engine::Ease value) { ease = value; return As<T>(); }
    template <class T = TutorialPrimitiveBase>
    T& SetUpdate(bool unscaled) { unscaledTime = unscaled; return As<T>(); }

    // Set by the tutorial before any play.
    virtual void SetFinger(Finger* value) { finger = value; }
    // Not played without a live finger.
    void Play();
    TweenParams tParams();
    // Runs each callback of the list in order (see the header comment for appends).
    void StartCallbacks(CallbackList& list);

protected:
    template <class T>
    T& As() {
        if (auto* typed = dynamic_cast<T*>(this)) return *typed;
        throw std::bad_cast();
    }
    // A callback that reaches this primitive weakly and runs `list` of it.
    Callback Runner(CallbackList TutorialPrimitiveBase::*list);
    // The tween owner: the finger (null when there is none).
    const engine::Object* Owner() const { return finger.get(); }
};

}  // namespace Zorv_Tutorials
