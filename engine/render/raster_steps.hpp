#pragma once
// Sizes for art whose on-screen size is animating (a popping panel, a growing star): rather than
// rasterizing again every frame, it is rasterized at stepped sizes, eight steps per doubling, and
// drawn a little scaled down (never more than about 9 %) until it settles.
//
//   engine::ScaleChurn churn;
//   float scale = churn.Pick(exactScale, engine::Time::frameCount());  // exact while steady
namespace engine {

// The step at or above `scale` (a positive pixel scale): 2^(k / 8) for the least such k.
float SteppedScale(float scale);

// Tells a steady scale from a changing one, frame by frame. Changing means a new scale on two of
// the last kFrames frames; until then, and again once it has been still that long, Pick returns
// the exact scale.
class ScaleChurn {
public:
    static constexpr int kFrames = 30;
    float Pick(float exact, int frame);
    bool changing() const { return changing_; }

private:
    float last_ = -1.f;
    int changes_[2] = {-1000000, -1000000};  // frames of the last two changes, newest first
    bool changing_ = false;
};

}  // namespace engine
