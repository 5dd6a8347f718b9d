#pragma once
// Varnok::PlayerController: a story character that cut scenes direct by script. It walks to named
// scene points at walkSpeed, facing the way it goes (turned 180 degrees about the vertical axis to
// face left), optionally on through a queue of further points; it says voice lines in the VOICE
// group while its animator shows talking; and it has one-call poses and emotions that set animator
// parameters or play animator states by name.
//
//   player.Walk("DoorPoint");                 // replaces the target and clears the queue
//   player.WalkAddQueue("WindowPoint");       // walked on to without stopping
//   co_yield engine::WaitWhile{[p = engine::Ref(player)] { return p && p->walkNow; }};
//   co_yield engine::WaitForSeconds{player.Talk("qx-hello")};
//
// Every frame, while walking: animator bool "Walking" is true, x and y move towards the target by
// at most dt x walkSpeed (world units per second, scaled time) and z is 0; the (x, y) scale moves
// towards targetPlayerSize by at most dt / distanseForScale (set only by Walk(name, scale), to the
// distance of that walk; 0 snaps the size at once) and the z scale is 0. On arrival the next queued
// point becomes the target, or the walk ends ("Walking" false, walkNow false).
// Then the talk step: "Talking" is true while the phrase at the head of list_TalkQueue plays in the
// VOICE group; when it stops, the next phrase (if any) is started and the head dropped; with an
// empty queue "Talking" is false. Parameter and state names are the enumeration member names below.
//
// A named point must be an active scene object: a missing one is logged and changes nothing.
// Main thread only. State: the static events OnTriggerHit and OnAnimationEnded, for the run.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/routine/routine.hpp"

namespace engine {
class Animator;
class Collider2D;
class SkeletonAnimation;
}  // namespace engine

namespace Varnok {

enum class PlayerType { vUsa = 0, fendri = 1, mama = 2, pApa = 3, grandMa = 4, other = 5, nonBrumoCharacter = 6 };
enum class WalkAnimType { Walking = 0, Walking2 = 1, SpecRun = 2, Run = 3, BagWalk = 4 };
enum class WalkDirection { left = 0, right = 1, none = 2, inverse = 3 };
enum class EmotionTriggerType { ScaredOnce = 0, Joy = 1 };
enum class EmotionBoolType { Sad = 0 };

const char* NameOf(PlayerType type);
const char* NameOf(WalkAnimType type);
const char* NameOf(EmotionTriggerType type);
const char* NameOf(EmotionBoolType type);

class PlayerController : public engine::Component {
public:
    struct WalkQueue {
        engine::Vector2 targetPosition;  // world x, y
        std::string pointName;
    };

    using TriggerHit = engine::Event<PlayerController&, engine::Collider2D&>;
    using OnAnimationEvent = engine::Event<>;
    static inline TriggerHit OnTriggerHit;
    static inline OnAnimationEvent OnAnimationEnded;

    PlayerType playerType = PlayerType::vUsa;
    engine::Vector3 defaultPlayerSize{1.f, 1.f, 1.f};  // the local scale at creation
    float walkSpeed = 4.5f;                            // world units per second
    std::vector<WalkQueue> list_WalkQueue;
    engine::Ref<engine::Animator> animPlayer;
    WalkAnimType currentWalkAnimType = WalkAnimType::Walking;
    std::vector<std::string> list_TalkQueue;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimator;
    bool walkNow = false;
    engine::Vector2 targetPosition;
    engine::Vector2 targetPlayerSize;
    float distanseForScale = 0.f;

    // --- walking: each Walk replaces the target, turns towards it, clears the queue ---
    void Walk(std::string_view _pointName);
    // Also makes the walk's size defaultPlayerSize x _targetScale, reached over the walk's length.
    void Walk(std::string_view _pointName, float _targetScale);
    void Walk(engine::Vector2 _targetPos);
    void Walk(float _Xdistance);
    void Walk(float _Xdistance, float _Ydistance);
    void WalkAddQueue(std::string_view _pointName);
    void WalkStop(WalkDirection _direction);
    bool IsWalkingNow() const { return walkNow; }
    void WalkSetWalkAnimType(WalkAnimType _wat);

    // --- talking ---
    // Queues the phrase and plays it now in the VOICE group; the seconds it will play (0.1 when it
    // did not start).
    float Talk(std::string_view phrase);
    bool IsTalkingNow() const { return !list_TalkQueue.empty(); }
    void SimulateTalking(bool _isTalk);

    // --- animator ---
    // The current state on layer 0 is the named one, played through at least once, with no
    // transition running.
    bool CheckAnim(std::string_view _animNameCompare) const;
    void CallAnimEnded() { OnAnimationEnded.Invoke(); }
    void Sit();
    void SetSitting(bool _enable);
    void SetDudka(bool _enable);
    void SetDance(bool _enable);
    void SetTriggerEmotion(EmotionTriggerType _emotion);
    void SetBoolEmotion(EmotionBoolType _emotion, bool _isEnable);
    void SetKoverHit();
    void SpadeWork();
    void SetReverance();
    void SetApplause();
    void SetScare();
    void SetKoverSit();

    void OnCreate() override;
    void Tick() override;
    void OnOverlapBegin(engine::Collider2D& other) override { OnTriggerHit.Invoke(*this, other); }

private:
    void StartWalk(engine::Vector2 target, engine::Vector2 size);
    void TurnTowards(float targetX);
    void WalkStep();
    void TalkStep();
    engine::Routine RandomSpeeds();
    engine::Animator* Anim() const;
};

}  // namespace Varnok
