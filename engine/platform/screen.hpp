#pragma once
// The screen the game draws on: its size in pixels, its density, its orientation and how long the
// device may sit untouched before it sleeps. The window backend reports size and density
// (SetSize, SetDpi) when the window opens or changes; game code only reads them, except the sleep
// timeout, which mini-games with long animations set to NeverSleep.
// Units: pixels; dots per inch; the sleep timeout in seconds or one of the SleepTimeout constants.
//
// State (main thread only): the values below, kept in screen.cpp; ResetForTests restores them
// (1280 x 720, 96 dpi, landscape, SystemSetting).
#include <functional>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"

namespace engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // Sizes below one pixel and densities that are not positive are refused with a logged error.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Asks for a new resolution at run time: the window backend resizes its window (windowed or
    // full screen) and reports the size it got; without a window (headless, tests) the offscreen
    // surface takes the size at the next frame. Refused like SetSize for sizes below one pixel.
    static void SetResolution(int width, int height, bool fullscreen);
    static void SetResolutionHandler(std::function<void(int width, int height, bool fullscreen)> handler);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    // Which orientations AutoRotation may turn to (all landscape ones by default).
    static bool autorotateToPortrait;
    static bool autorotateToPortraitUpsideDown;
    static bool autorotateToLandscapeLeft;
    static bool autorotateToLandscapeRight;

    // The part of the screen not covered by notches or rounded corners, in pixels from the lower
    // left. The desktop has none, so it is the whole screen unless a test sets one.
    static Rect safeArea();
    static void SetSafeAreaForTests(const Rect& area);

    static int sleepTimeout();
    // Seconds (at least one) or NeverSleep / SystemSetting; anything else is refused and logged.
    static void SetSleepTimeout(int timeout);

    // Clears the screen to a colour at once (the renderer installs how).
    static void ClearNow(const Color& color);
    static void SetClearNowHandler(std::function<void(const Color&)> handler);

    static void ResetForTests();
};

}  // namespace engine
