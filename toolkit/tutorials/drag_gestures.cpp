/*
 * Turns a list of world points into finger movement: the hand is put on the first point and a path
 * tween carries it through the rest. Drag is that single tween with the hand already pressed,
 * while DragNDrop wraps it in a sequence between a press and a release. Points, duration, path
 * type and loop settings are read when CreateTweens builds, so later changes wait for the next
 * build. The clips are started separately from the tweens, by DefineAnimation and by callbacks
 * inside the sequence.
 */
#include "toolkit/tutorials/drag_gestures.hpp"

#include "engine/tween/tweens.hpp"

using Zorv_Tutorials::FingerAnimations;
using Zorv_Tutorials::FingerUtils;
using Zorv_Tutorials::TutorialPrimitiveBase;

namespace {

constexpr int kPathResolution = 10;

// The hand keeps its upright pose along every path: the path mode names the orientation the
// gesture was configured with, but turning the flat hand to look along the path (Full3D) would set
// it edge-on and out of sight, so the moves never orient it.
constexpr engine::PathMode kHandOrientation = engine::PathMode::Ignore;

// The path after the first point, where the finger stands when the path tween starts.
std::vector<engine::Vector3> PathAfterStart(const std::vector<engine::Vector3>& points) {
    // A single point is kept, so the path still has one target: the place where the hand already
    // stands.
    if (points.size() <= 1) return points;
    return {points.begin() + 1, points.end()};
}

}  // namespace

// Null transforms are skipped, so the result can be shorter than the input, or empty.
std::vector<engine::Vector3> PositionsOf(const std::vector<engine::Transform*>& transforms) {
    std::vector<engine::Vector3> out;
    out.reserve(transforms.size());
    for (const engine::Transform* t : transforms) {
        if (t) out.push_back(t->position());
    }
    return out;
}

// --- Drag ---
Drag::Drag(std::vector<engine::Vector3> points, float seconds, engine::PathType pathType, engine::PathMode pathMode)
    : dragPositions(std::move(points)), type(pathType), mode(pathMode) {
    duration = seconds;
}

Drag& Drag::SetParent(engine::Transform& target) {
    parent = &target;
    AdoptParent();
    return *this;
}

// The tween handle is already empty when the completion callbacks run.
void Drag::Complete() {
    Kill();
    tween = engine::Tween();
    StartCallbacks(onCompleteCallbacks);
}

void Drag::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation(FingerAnimations::Tap_Down_Idle, FingerAnimations::None, true);
}

void Drag::CreateTweens() {
    Kill();
    auto* hand = finger.get();
    if (!hand || dragPositions.empty()) return;
    // The path leaves out the first point, so the hand must be placed there first. For points A,
    // B, C it is set on A and the path holds B and C.
    hand->transform().SetPosition(dragPositions.front());
    tween = engine::Tweens::Path(hand->transform(), PathAfterStart(dragPositions), duration, type, kHandOrientation, kPathResolution);
    tParams().ApplyTo(tween);
}

// --- DragNDrop ---
DragNDrop::DragNDrop(std::vector<engine::Vector3> points, float seconds, engine::PathType pathType,
                     engine::PathMode pathMode)
    : wayPoints(std::move(points)), type(pathType), mode(pathMode) {
    duration = seconds;
}

// Overridden because this gesture runs in `drag`, not in the base class's `tween`.
void DragNDrop::Kill() {
    FingerUtils::KillAndClear(static_cast<engine::Tween&>(drag));
    drag = engine::Sequence();
}

void DragNDrop::Pause() {
    if (drag.IsActive()) drag.Pause();
    GesturePrimitive<DragNDrop>::Pause();
}

void DragNDrop::Complete() {
    Kill();
    StartCallbacks(onCompleteCallbacks);
}

void DragNDrop::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, false);
}

void DragNDrop::CreateTweens() {
    auto* hand = finger.get();
    if (!hand || wayPoints.empty()) return;
    hand->transform().SetPosition(wayPoints.front());
    Kill();
    const engine::Object* owner = Owner();
    engine::Ref<Zorv_Tutorials::Finger> fingerRef(hand);

    // The setter ignores its value: this tween only takes up time, holding the hand on the first
    // point while the Tap_Down clip plays.
    engine::Tween press = engine::Tweens::Value<float>(owner, 0.f, 1.f, FingerUtils::TAP_DOWN_ANIM_LENGTH, [](const float&) {});
    press.SetEase(engine::Ease::Linear)
        .OnStart(Runner(&TutorialPrimitiveBase::onStartCallbacks))
        .OnUpdate(Runner(&TutorialPrimitiveBase::onUpdateCallbacks));

    engine::Tween move =
        engine::Tweens::Path(hand->transform(), PathAfterStart(wayPoints), duration, type, kHandOrientation, kPathResolution);
    auto waypoint = Runner(&TutorialPrimitiveBase::onWaypointChangeCallbacks);
    // The caller's ease and speed setting shape the move alone; press and release stay linear and
    // keep their clip lengths. When speed-based, a 6 unit path with duration 3 takes 2 seconds.
    move.OnStart(Runner(&TutorialPrimitiveBase::onStartCallbacks))
        .OnPause(Runner(&TutorialPrimitiveBase::onPauseCallbacks))
        .OnUpdate(Runner(&TutorialPrimitiveBase::onUpdateCallbacks))
        .OnWaypointChange([waypoint](int) { waypoint(); })
        .SetSpeedBased(speedBased)
        .SetEase(ease)
        .SetUpdate(unscaledTime)
        .OnComplete([fingerRef] {
            // Started as the move ends, so the lift plays during the release tween that follows.
            if (fingerRef) fingerRef->SetAnimation(FingerAnimations::Tap_Up, FingerAnimations::Idle, false);
        });

    engine::Tween release = engine::Tweens::Value<float>(owner, 0.f, 1.f, FingerUtils::TAP_UP_ANIM_LENGTH, [](const float&) {});
    release.SetEase(engine::Ease::Linear).OnUpdate(Runner(&TutorialPrimitiveBase::onUpdateCallbacks));

    drag = engine::Tweens::CreateSequence(owner);
    drag.Append(press).Append(move).Append(release);
    // Each loop presses again, before the step callbacks the caller gave.
    std::weak_ptr<TutorialPrimitiveBase> self = weak_from_this();
    // The callback holds the primitive weakly: a shared pointer stored in a sequence that the
    // primitive itself owns would keep both alive.
    drag.OnStepComplete([self] {
        auto primitive = self.lock();
        if (!primitive) return;
        if (auto* pressed = primitive->finger.get())
            pressed->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, false);
        primitive->StartCallbacks(primitive->onStepCompleteCallbacks);
    });
    drag.OnComplete(Runner(&TutorialPrimitiveBase::onCompleteCallbacks));
    // Looping is set on the sequence, so press, move and release repeat together.
    drag.SetLoops(loops, loopType);
    drag.SetUpdate(unscaledTime);
}
