/*
 * Turns a primitive's settings and callback lists into one tween's setup and runs the lists as
 * that tween fires. Play hands over to the virtual DefineAnimation and CreateTweens; tParams
 * copies the settings and wraps the lists through Runner, and ApplyTo puts the bundle on a tween.
 * Lists are read when an event fires but settings when tParams is called, so a callback added
 * later is still heard, while a later change of loops or delay needs a new bundle.
 */
#include "toolkit/tutorials/tutorial_primitive_base.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace Zorv_Tutorials {

void RunCallbacks(CallbackList& list) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Callback callback = list[i];
        if (callback) callback();
        // Any change of size ends the run, removals included: if the first of two callbacks
        // appends a third, the size is 3 against a count of 2, and the second is skipped.
        if (list.size() != count) {
            engine::Log::Error("Collection was modified; enumeration operation may not execute.");
            return;
        }
    }
}

engine::Tween& TweenParams::ApplyTo(engine::Tween& tween) const {
    if (onStart) tween.OnStart(onStart);
    if (onUpdate) tween.OnUpdate(onUpdate);
    if (onStepComplete) tween.OnStepComplete(onStepComplete);
    if (onWaypointChange) {
        // Copied because the tween's callback can outlive this bundle; the waypoint index is
        // dropped.
        auto call = onWaypointChange;
        tween.OnWaypointChange([call](int) { call(); });
    }
    if (onComplete) tween.OnComplete(onComplete);
    tween.SetLoops(loops, loopType).SetEase(ease).SetUpdate(unscaledTime).SetDelay(delay).SetSpeedBased(speedBased);
    return tween;
}

void TutorialPrimitiveBase::Play() {
    Finger* hand = finger.get();
    if (!hand) return;
    hand->Show();
    DefineAnimation();
    CreateTweens();
}

Callback TutorialPrimitiveBase::Runner(CallbackList TutorialPrimitiveBase::*list) {
    // Weak, so a running tween does not keep the primitive alive; after its death the event does
    // nothing.
    std::weak_ptr<TutorialPrimitiveBase> self = weak_from_this();
    return [self, list] {
        if (auto primitive = self.lock()) primitive->StartCallbacks((*primitive).*list);
    };
}

TweenParams TutorialPrimitiveBase::tParams() {
    TweenParams params;
    params.onStart = Runner(&TutorialPrimitiveBase::onStartCallbacks);
    params.onUpdate = Runner(&TutorialPrimitiveBase::onUpdateCallbacks);
    params.onStepComplete = Runner(&TutorialPrimitiveBase::onStepCompleteCallbacks);
    params.onWaypointChange = Runner(&TutorialPrimitiveBase::onWaypointChangeCallbacks);
    params.onComplete = Runner(&TutorialPrimitiveBase::onCompleteCallbacks);
    params.loops = loops;
    params.loopType = loopType;
    params.ease = ease;
    params.unscaledTime = unscaledTime;
    params.delay = delay;
    params.speedBased = speedBased;
    return params;
}

void TutorialPrimitiveBase::StartCallbacks(CallbackList& list) {
    // Keeps this primitive (and so the list) alive while its callbacks run.
    std::shared_ptr<TutorialPrimitiveBase> keep = weak_from_this().lock();
    RunCallbacks(list);
}

}  // namespace Zorv_Tutorials
