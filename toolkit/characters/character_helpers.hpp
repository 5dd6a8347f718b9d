#pragma once
// Small companions of the walking characters, used by the same cut scenes:
//   RaccoonSupport         PlayKeyboardSound() (from animation events of the typing character)
//                          plays "typing" in the FX group
//   StartPoint             activates its `game` object when it begins
//   PatrolWaypoint         tunables of a patrol point (seconds); nothing reads them
//   Helpers::PlayerActivity  OnActivity, raised by PlayerIsActive(), which scenes bind to their
//                          controls (the idle-tip timers restart on it)
// Main thread only. State: OnActivity, for the run.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}

class RaccoonSupport : public engine::Component {
public:
    void PlayKeyboardSound();
};

class StartPoint : public engine::Component {
public:
    engine::Ref<engine::GameObject> game;
    void OnBegin() override;
};

class PatrolWaypoint : public engine::Component {
public:
    float StopProbability = 0.5f;
    float StopDuration = 3.f;           // seconds
    float StopDurationVariation = 2.f;  // seconds
};

namespace Helpers {

class PlayerActivity {
public:
    static inline engine::Event<> OnActivity;
    static void PlayerIsActive() { OnActivity.Invoke(); }
};

}  // namespace Helpers
