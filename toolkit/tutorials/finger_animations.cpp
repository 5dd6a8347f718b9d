/*
 * Maps the two enumerations to their names. The returned views point at string literals, so they
 * stay valid for the whole run.
 */
#include "toolkit/tutorials/finger_animations.hpp"

#include <array>

namespace Zorv_Tutorials {

std::string_view FingerAnimationName(FingerAnimations animation) {
    // The enum value is the index, so the order must match the enumeration: Swipe_Up is 13 and
    // stands fourteenth. A new member needs its entry here and a larger array size.
    static constexpr std::array<std::string_view, 27> kNames = {
        "Tap_Down",          "Tap",
        "Tap_Up",            "Tap_Down_Idle",
        "Idle",              "Zoom_In",
        "Zoom_Out",          "Double_Tap",
        "Tap_Scaling",       "Point_Up",
        "Point_Down",        "Point_Left",
        "Point_Right",       "Swipe_Up",
        "Swipe_Down",        "Swipe_Left",
        "Swipe_Right",       "Swipe_Up_Stationary",
        "Swipe_Down_Stationary", "Swipe_Left_Stationary",
        "Swipe_Right_Stationary", "Twist_ClockWise",
        "Twist_AntiClockWise", "Shake",
        "Clean",             "Wipe",
        "None",
    };
    const int index = static_cast<int>(animation);
    // An enum can hold any int through a cast, so both ends are checked before indexing.
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(index)];
}

std::string_view DirectionName(Directions direction) {
    switch (direction) {
        case Directions::Up: return "Up";
        case Directions::Down: return "Down";
        case Directions::Left: return "Left";
        case Directions::Right: return "Right";
    }
    return {};
}

}  // namespace Zorv_Tutorials
