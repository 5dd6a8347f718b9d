/*
 * Drives a character from cut-scene calls: the Walk overloads work out a world point and StartWalk
 * only records it, while the movement happens later in Tick, one step a frame. Tick then runs the
 * talk step, which consumes its own queue. The two queues differ: the front of the walk queue is
 * the point after the current target, while the front of the talk queue is the current phrase.
 * OnCreate has to run before any walk, because walk sizes derive from the scale it captures.
 * Without an animator the character still moves and speaks.
 */
#include "toolkit/characters/player_controller.hpp"

#include <cmath>
#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/routine/waits.hpp"

namespace Varnok {

namespace {

using engine::Vector2;
using engine::Vector3;

// Drops z, so distances and steps are measured in the scene plane only.
Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

// The active scene object of that name, or null (logged).
engine::GameObject* Point(std::string_view name, const char* what) {
    engine::GameObject* point = engine::GameObject::Find(name);
    if (point == nullptr) engine::Log::Error(std::string("PlayerController ► ") + what + ": no point named " + std::string(name));
    return point;
}

}  // namespace

const char* NameOf(PlayerType type) {
    // Indexed by the enumeration's value, so the order here must match PlayerType: mama is 2 and
    // gives "mama". A new member needs an entry, or the read runs past the array.
    static const char* const names[] = {"vUsa", "fendri", "mama", "pApa", "grandMa", "other", "nonBrumoCharacter"};
    return names[static_cast<int>(type)];
}

const char* NameOf(WalkAnimType type) {
    // Same order as WalkAnimType, for the same reason.
    static const char* const names[] = {"Walking", "Walking2", "SpecRun", "Run", "BagWalk"};
    return names[static_cast<int>(type)];
}

const char* NameOf(EmotionTriggerType type) { return type == EmotionTriggerType::Joy ? "Joy" : "ScaredOnce"; }

const char* NameOf(EmotionBoolType) { return "Sad"; }

engine::Animator* PlayerController::Anim() const { return animPlayer.get(); }

void PlayerController::OnCreate() {
    // Captured before a walk can change the scale. Scaled walks multiply this value, not the
    // current scale, so repeating one does not compound: with a size of 2, a factor of 0.5 gives 1
    // every time.
    defaultPlayerSize = transform().localScale();
    animPlayer = GetComponentInChildren<engine::Animator>();
    if (playerType == PlayerType::other) {
        if (Anim()) Anim()->speed = engine::Random::Range(0.6f, 1.5f);
        StartRoutine(RandomSpeeds(), "RandomSpeeds");
    }
    if (Anim()) Anim()->SetFloat("RandomOffset", engine::Random::value());
    skeletonAnimator = GetComponentInChildren<engine::SkeletonAnimation>();
}

engine::Routine PlayerController::RandomSpeeds() {
    while (true) {
        if (Anim()) Anim()->speed = engine::Random::Range(0.6f, 1.5f);
        // The whole-number Range leaves out its upper bound, so the wait is 3, 4 or 5 seconds. The
        // yield is also what keeps this endless loop from blocking the frame.
        co_yield engine::WaitForSeconds{static_cast<float>(engine::Random::Range(3, 6))};
    }
}

// --- walking ---

void PlayerController::StartWalk(Vector2 target, Vector2 size) {
    targetPosition = target;
    targetPlayerSize = size;
    TurnTowards(target.x);
    // Points queued for the previous walk are dropped here, so WalkAddQueue has to be called after
    // the Walk it extends.
    list_WalkQueue.clear();
    walkNow = true;
}

void PlayerController::TurnTowards(float targetX) {
    Vector3 euler = transform().localEulerAngles();
    // The comparison is strict, so a target straight above or below turns the character to 180,
    // the left-facing side.
    euler.y = targetX > transform().position().x ? 0.f : 180.f;
    transform().SetLocalEulerAngles(euler);
}

void PlayerController::Walk(std::string_view _pointName) {
    if (engine::GameObject* point = Point(_pointName, "Walk")) {
        // The point's position is read once; if the point moves later, the walk still ends at the
        // old place.
        StartWalk(XY(point->transform().position()), XY(defaultPlayerSize));
    }
}

void PlayerController::Walk(std::string_view _pointName, float _targetScale) {
    engine::GameObject* point = Point(_pointName, "Walk");
    if (point == nullptr) return;
    const Vector2 target = XY(point->transform().position());
    // Measured before the first step. It is 0 when the character already stands on the point, and
    // WalkStep then sets the size at once instead of dividing by it.
    distanseForScale = Vector2::Distance(XY(transform().position()), target);
    StartWalk(target, XY(defaultPlayerSize) * _targetScale);
}

void PlayerController::Walk(Vector2 _targetPos) { StartWalk(_targetPos, XY(defaultPlayerSize)); }

void PlayerController::Walk(float _Xdistance) { Walk(_Xdistance, 0.f); }

void PlayerController::Walk(float _Xdistance, float _Ydistance) {
    const Vector2 here = XY(transform().position());
    // The offset counts from where the character is now, even in the middle of another walk: from
    // (2, 0), an offset of (-3, 1) leads to (-1, 1).
    StartWalk({here.x + _Xdistance, here.y + _Ydistance}, XY(defaultPlayerSize));
}

void PlayerController::WalkAddQueue(std::string_view _pointName) {
    if (engine::GameObject* point = Point(_pointName, "WalkAddQueue")) {
        // Only appends: a standing character does not set off, since WalkStep runs only while
        // walkNow is true.
        list_WalkQueue.push_back({XY(point->transform().position()), point->name});
    }
}

void PlayerController::WalkStop(WalkDirection _direction) {
    Vector3 euler = transform().localEulerAngles();
    switch (_direction) {
        case WalkDirection::left: euler.y = 180.f; break;
        case WalkDirection::right: euler.y = 0.f; break;
        // The small tolerance absorbs rounding in angles read back from the transform: 0.0005
        // still counts as facing right and becomes 180, while 180 becomes 0.
        case WalkDirection::inverse: euler.y = std::fabs(euler.y) > 1e-3f ? 0.f : 180.f; break;
        case WalkDirection::none: break;
    }
    transform().SetLocalEulerAngles(euler);
    walkNow = false;
    if (Anim()) Anim()->SetBool(NameOf(currentWalkAnimType), false);
}

void PlayerController::WalkSetWalkAnimType(WalkAnimType _wat) {
    currentWalkAnimType = _wat;
    // The animator receives the enumeration's number, for example 3 for Run, so renumbering
    // WalkAnimType would change which walk it selects.
    if (Anim()) Anim()->SetInteger("WalkType", static_cast<int>(_wat));
}

void PlayerController::Tick() {
    if (walkNow) WalkStep();
    TalkStep();
}

void PlayerController::WalkStep() {
    const float dt = engine::Time::deltaTime();
    if (Anim()) Anim()->SetBool("Walking", true);
    // At 4.5 units per second and a frame of 0.02 s the step is at most 0.09 units. The last step
    // is cut short to land on the target.
    const Vector2 at = Vector2::MoveTowards(XY(transform().position()), targetPosition, dt * walkSpeed);
    transform().SetPosition({at.x, at.y, 0.f});
    // A walk that sets no size distance reaches its size at once (never a division by zero).
    const Vector2 size = distanseForScale == 0.f
                             ? targetPlayerSize
                             : Vector2::MoveTowards(XY(transform().localScale()), targetPlayerSize, dt / distanseForScale);
    transform().SetLocalScale({size.x, size.y, 0.f});

    // Exact comparison of floats works here because MoveTowards returns the target itself once it
    // is within one step.
    if (at.x != targetPosition.x || at.y != targetPosition.y) return;
    if (list_WalkQueue.empty()) {
        walkNow = false;
        if (Anim()) Anim()->SetBool("Walking", false);
        return;
    }
    // The front is copied before it is erased. walkNow and "Walking" stay true, so the character
    // goes on next frame without a pause, and targetPlayerSize carries over to the new leg.
    targetPosition = list_WalkQueue.front().targetPosition;
    TurnTowards(targetPosition.x);
    list_WalkQueue.erase(list_WalkQueue.begin());
}

// --- talking ---

float PlayerController::Talk(std::string_view phrase) {
    // The phrase is queued even if its sound fails to start; TalkStep then drops it once it is at
    // the head and found not playing.
    list_TalkQueue.emplace_back(phrase);
    return Zorv::AudioController::PlaySound(phrase, Zorv::StreamGroup::VOICE).TimeLeft();
}

void PlayerController::SimulateTalking(bool _isTalk) {
    if (Anim()) Anim()->SetBool("Talking", _isTalk);
}

void PlayerController::TalkStep() {
    if (list_TalkQueue.empty()) {
        SimulateTalking(false);
        return;
    }
    Zorv::Audio::AudioStreamContainer* voice = Zorv::AudioController::GetGroup(Zorv::StreamGroup::VOICE);
    // A missing VOICE group counts as not playing, so the queue still drains, one phrase per
    // frame, and IsTalkingNow cannot stay true forever.
    const bool playing = voice != nullptr && voice->IsSoundPlaying(list_TalkQueue.front(), false);
    if (playing) {
        SimulateTalking(true);
        return;
    }
    // Entry 1 becomes the head after the erase below, so the next frame checks the sound started
    // here. "Talking" is left as it was in this frame, which avoids a flicker between two phrases.
    if (list_TalkQueue.size() > 1) Zorv::AudioController::PlaySound(list_TalkQueue[1], Zorv::StreamGroup::VOICE);
    list_TalkQueue.erase(list_TalkQueue.begin());
}

// --- animator ---

bool PlayerController::CheckAnim(std::string_view _animNameCompare) const {
    if (!Anim()) return false;
    const engine::AnimatorStateInfo info = Anim()->GetCurrentAnimatorStateInfo(0);
    // normalizedTime counts passes through the state: 1.2 is one full pass and a fifth of the
    // next. Exactly 1 does not yet count as finished.
    return info.normalizedTime > 1.f && !Anim()->IsInTransition(0) &&
           info.shortNameHash == engine::Animator::StringToHash(_animNameCompare);
}

void PlayerController::Sit() {
    if (Anim()) Anim()->SetBool("sitIdle", true);
}

void PlayerController::SetSitting(bool _enable) {
    if (Anim()) Anim()->SetBool("Sitting", _enable);
}

void PlayerController::SetDudka(bool _enable) {
    if (Anim()) Anim()->SetBool("DudkaPlay", _enable);
}

void PlayerController::SetDance(bool _enable) {
    // The parameter name is built from the character's type, for example "Dance_mama", so each
    // type needs its own bool in the animator.
    if (Anim()) Anim()->SetBool(std::string("Dance_") + NameOf(playerType), _enable);
}

void PlayerController::SetTriggerEmotion(EmotionTriggerType _emotion) {
    if (Anim()) Anim()->SetTrigger(NameOf(_emotion));
}

void PlayerController::SetBoolEmotion(EmotionBoolType _emotion, bool _isEnable) {
    if (Anim()) Anim()->SetBool(NameOf(_emotion), _isEnable);
}

void PlayerController::SetKoverHit() {
    if (Anim()) Anim()->SetTrigger("TriggerKoverHit");
}

void PlayerController::SpadeWork() {
    if (Anim()) Anim()->Play("spade_work");
}

void PlayerController::SetReverance() {
    if (Anim()) Anim()->Play("reverance");
}

void PlayerController::SetApplause() {
    // Picks applause_0 or applause_1; the upper bound 2 is left out.
    if (Anim()) Anim()->Play("applause_" + std::to_string(engine::Random::Range(0, 2)));
}

void PlayerController::SetScare() {
    if (Anim()) Anim()->Play("Scare_" + std::to_string(engine::Random::Range(0, 2)));
}

void PlayerController::SetKoverSit() {
    if (Anim()) Anim()->Play("Idle_sit_kover_2 0");
}

}  // namespace Varnok
