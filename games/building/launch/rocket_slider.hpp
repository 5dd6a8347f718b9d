#pragma once
// RocketSlider: the stage-drop game's score bar, a UI slider from 0 to 1 with star marks at 0.5 and
// 0.85. AddValue slides the bar up over 0.1 s; the first frame the shown value reaches a mark, the
// stars go up (2, then 3) and the mark's sparkles play. The game counts its result from the bar's
// target (StarsAtTarget): what the bar will show once every pending AddValue has run, so a last
// drop that lifts the bar over a mark counts at once.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/ui/slider.hpp"

class RocketSlider : public engine::Component {
public:
    static constexpr float kTwoStars = 0.5f;
    static constexpr float kThreeStars = 0.85f;
    static constexpr float kAddTime = 0.1f;  // seconds of an AddValue slide

    std::vector<engine::Ref<engine::ParticleSystem>> twoStars;
    std::vector<engine::Ref<engine::ParticleSystem>> threeStars;
    engine::Ref<engine::Slider> slider;
    bool isTwoStars = false;
    bool isThreeStars = false;
    int stars = 1;

    int Stars() const { return stars; }
    void AddValue(float amount);
    // The value the bar is sliding to (its value when nothing is pending).
    float targetValue() const { return target_; }
    int StarsAtTarget() const { return StarsFor(target_); }
    static int StarsFor(float value);

    void OnBegin() override;
    void Tick() override;

private:
    float target_ = 0.f;
};
