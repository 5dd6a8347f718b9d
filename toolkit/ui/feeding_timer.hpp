#pragma once
// FeedingTimer: the feeding game's countdown, shown as an image that fills up. From its start it
// fills `filler` linearly from its current amount to 1 over `time` seconds of game time; during the
// last 10 seconds it keeps the clip "clockTikTak" ticking (looped, in the effects group), starting
// it again at once if something else stopped it; when the image is full it invokes OnComplete and
// then stops every playing "clockTikTak".
//
//   auto& timer = bar.AddComponent<FeedingTimer>();
//   timer.filler = barImage;
//   timer.time = 120.f;
//   timer.OnComplete.Bind(game, &FeedingGame::TimeIsUp);   // bound by the scene builder
//
// The countdown runs on a value tween owned by the timer, so a missing or destroyed filler still
// ends on time (a missing one is logged as a warning at the start); a negative time is logged and
// read as 0. Seconds throughout. Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_event.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Image;
}

class FeedingTimer : public engine::Component {
public:
    static constexpr const char* kTickClip = "clockTikTak";
    static constexpr float kTickingFrom = 10.f;  // seconds left

    engine::Ref<engine::Image> filler;
    float time = 120.f;
    engine::SceneEvent<> OnComplete;

    void OnBegin() override;

    // Seconds left; `time` before the start.
    float countdown() const { return countdown_; }

private:
    void Step();
    void Finish();

    float countdown_ = 120.f;
    engine::Tween fill_;
};
