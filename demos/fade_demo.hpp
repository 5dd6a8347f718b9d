#pragma once
// The fade demo scene "FadeDemo": a bright sky with a planet, a rocket and stars, and a driver that
// darkens the screen with the service fade and lightens it again, with the loading indicator shown
// while dark. At the headless 60 frames per second:
//   frames   0- 30  the scene in full view
//   frames  30- 90  the fade to dark over 1 s (about half dark at frame 60), indicator turning
//   frames  90-150  fully dark, indicator turning
//   frames 150-210  the fade back over 1 s, indicator hidden; then it starts again
//
//   Zorv::RegisterFadeTemplates();  Zorv::RegisterFadeDemo();    // once, with the other registrations
//   // app --headless --scene FadeDemo --frames 61 --screenshot /tmp/fade_half.png
namespace Zorv {

void RegisterFadeDemo();

// Timing of the demo, in real seconds.
struct FadeDemoTiming {
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kFadeDuration = 1.f;
    static constexpr float kHoldDark = 1.f;
};

}  // namespace Zorv
