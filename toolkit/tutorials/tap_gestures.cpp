/*
 * Defines the gestures that stay on one spot. For each, DefineAnimation picks the finger's clip
 * and CreateTweens places the hand and starts a number tween whose length sets when steps and
 * completion come. SetParent either adds an update callback that copies the parent's position,
 * makes the hand a child of the parent, or does both.
 */
#include "toolkit/tutorials/tap_gestures.hpp"

#include <sstream>

#include "engine/core/log.hpp"

using Zorv_Tutorials::DirectionName;
using Zorv_Tutorials::FingerAnimations;
using Zorv_Tutorials::FingerUtils;

namespace {

// The way the game's logs write a float: no trailing zeros (1000, 2.5).
std::string Number(float value) {
    std::ostringstream out;
    // The stream's default format keeps six significant digits, so 0.1234567 is written as
    // 0.123457.
    out << value;
    return out.str();
}

}  // namespace

// The result is appended to "Twist_" to form a clip name, so the spelling and capitals must match
// the skeleton's clips. A value outside the two named ones gives an empty string.
std::string_view RotationTypeName(RotationType type) {
    return type == RotationType::ClockWise ? "ClockWise" : type == RotationType::CounterClockWise ? "CounterClockWise" : "";
}

std::string_view ZoomTypeName(ZoomType type) {
    return type == ZoomType::In ? "In" : type == ZoomType::Out ? "Out" : "";
}

// --- Tap ---
Tap& Tap::SetParent(engine::Transform& target) {
    // FollowParent copies the parent reference into its callback, so the field must be set first.
    // Assigning parent later does not redirect a callback already added.
    parent = &target;
    FollowParent();
    return *this;
}
void Tap::DefineAnimation() {
    if (auto* hand = finger.get())
        hand->SetAnimation(scaleWhileTap ? FingerAnimations::Tap_Scaling : FingerAnimations::Tap, FingerAnimations::None, true);
}
// Tap_Scaling is timed by the length of Tap too, so both clips need the same duration for steps to
// match.
void Tap::CreateTweens() { StartNumberTween(tapPosition, FingerUtils::TAP_ANIM_LENGTH); }

// --- Point ---
Point& Point::SetParent(engine::Transform& target) {
    parent = &target;
    FollowParent();
    return *this;
}
void Point::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation("Point_" + std::string(DirectionName(direction)), "", true);
}
// The length comes from Point_Up whatever the direction.
void Point::CreateTweens() { StartNumberTween(pointPosition, FingerUtils::POINT_ANIM_LENGTH); }

// --- TapNHold ---
TapNHold::TapNHold(const engine::Vector3& position, float holdSeconds) : tapPosition(position) {
    duration = holdSeconds;
}
TapNHold& TapNHold::SetParent(engine::Transform& target) {
    parent = &target;
    FollowParent();
    return *this;
}
void TapNHold::DefineAnimation() {
    auto* hand = finger.get();
    if (!hand) return;
    // The press plays once and the idle clip then loops, which keeps the finger down for the whole
    // hold.
    hand->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, true);
    // Parenting waits until here, when a finger is present; SetParent may be called before one is
    // assigned.
    if (parent) hand->transform().SetParent(parent.get());
}
void TapNHold::CreateTweens() {
    // A negative duration stands for an endless hold: -1 becomes 1000 s per loop, and the field
    // keeps the new value. Zero is left as it is.
    if (duration < 0.f) duration = FingerUtils::INFINITY_SECONDS;
    engine::Log::Info(Number(duration));
    StartNumberTween(tapPosition, duration);
    // Each loop presses again, before the step callbacks the caller gave.
    std::weak_ptr<TutorialPrimitiveBase> self = weak_from_this();
    // Attached after StartNumberTween, which replaces the tween handle; a callback set earlier
    // would be on the old tween. The weak pointer keeps the tween from prolonging the primitive's
    // life.
    tween.OnStepComplete([self] {
        auto primitive = std::static_pointer_cast<TapNHold>(self.lock());
        if (!primitive) return;
        if (auto* hand = primitive->finger.get())
            hand->SetAnimation(FingerAnimations::Tap_Down, FingerAnimations::Tap_Down_Idle, true);
        primitive->StartCallbacks(primitive->onStepCompleteCallbacks);
    });
}

// --- Clean ---
Clean& Clean::SetParent(engine::Transform& target) {
    parent = &target;
    FollowParent();
    return *this;
}
void Clean::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation(FingerAnimations::Clean, FingerAnimations::None, true);
}
// FingerUtils holds no length for the Clean clip, so a pass is timed by Tap.
void Clean::CreateTweens() { StartNumberTween(tapPosition, FingerUtils::TAP_ANIM_LENGTH); }

// --- DoubleTap ---
DoubleTap& DoubleTap::SetParent(engine::Transform& target) {
    parent = &target;
    FollowParent();
    return *this;
}
void DoubleTap::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation(FingerAnimations::Double_Tap, FingerAnimations::None, true);
}
// One pass covers both taps, so step callbacks come once per pair.
void DoubleTap::CreateTweens() { StartNumberTween(tapPosition, FingerUtils::DOUBLE_TAP_ANIM_LENGTH); }

// --- Shake ---
Shake& Shake::SetParent(engine::Transform& target) {
    parent = &target;
    FollowParent();
    return *this;
}
void Shake::Complete() {
    // Kill ends the tween without its own completion, so the callbacks below run once and not
    // twice.
    Kill();
    tween = engine::Tween();
    StartCallbacks(onCompleteCallbacks);
}
void Shake::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation(FingerAnimations::Shake, FingerAnimations::None, true);
}
void Shake::CreateTweens() { StartNumberTween(shakePosition, FingerUtils::SHAKE_ANIM_LENGTH); }

// --- Twist ---
Twist& Twist::SetParent(engine::Transform& target) {
    parent = &target;
    // The hand becomes a child of the parent now, or in SetFinger if there is no finger yet. The
    // follow callback added next also puts it on the parent's exact position at each update.
    AdoptParent();
    FollowParent();
    return *this;
}
void Twist::DefineAnimation() {
    // CounterClockWise gives "Twist_CounterClockWise", though the tween is timed by the clockwise
    // clip.
    if (auto* hand = finger.get()) hand->SetAnimation("Twist_" + std::string(RotationTypeName(rotationType)), "", true);
}
void Twist::CreateTweens() { StartNumberTween(twistPosition, FingerUtils::TWIST_ANIM_LENGTH); }

// --- Wipe ---
Wipe& Wipe::SetParent(engine::Transform& target) {
    parent = &target;
    FollowParent();
    return *this;
}
void Wipe::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation(FingerAnimations::Wipe, FingerAnimations::None, true);
}
void Wipe::CreateTweens() { StartNumberTween(cleanPosition, FingerUtils::WIPE_ANIM_LENGTH); }

// --- Zoom ---
Zoom& Zoom::SetParent(engine::Transform& target) {
    parent = &target;
    // No follow callback is added: the hand moves with the parent through the transform hierarchy
    // and keeps its offset from it.
    AdoptParent();
    return *this;
}
void Zoom::Complete() {
    Kill();
    tween = engine::Tween();
    StartCallbacks(onCompleteCallbacks);
}
void Zoom::DefineAnimation() {
    if (auto* hand = finger.get()) hand->SetAnimation("Zoom_" + std::string(ZoomTypeName(type)), "", true);
}
void Zoom::CreateTweens() {
    onStepCompleteCallbacks.push_back([] { engine::Log::Info("Step Complete"); });
    // Zooming out uses the length of Zoom_In as well, so the two clips should last equally long.
    StartNumberTween(tapPosition, FingerUtils::ZOOM_ANIM_LENGTH);
}
