#pragma once
// Zorv::Scenes: the game's scenes. A member's name is the scene's name in the build, so a member
// converts to the text that scene loads, star keys and ticket records use, and back:
//
//   Zorv::SceneLoader::SwitchToScene(Zorv::Scenes::GameMap, -1);
//   std::string key = "Map_" + Zorv::ToString(Zorv::Scenes::Minigame6);          // "Map_Minigame6"
//   Zorv::Scenes s = Zorv::SceneFromName("gamemap");                             // GameMap (ignores case)
//
// The values are fixed (stored data and scene tables use them); there is no 4 and no 31. None stands
// for no scene and for any name that matches no member.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/base/enum_info.hpp"

namespace Zorv {

enum class Scenes : std::int32_t {
    None = 0,
    Push = 1,
    RateMeScene = 2,
    MainMenu = 3,
    NewAdsDemo = 5,
    Minigame9 = 6,
    Minigame10 = 7,
    GameMap = 8,
    Minigame1_part1 = 9,
    Minigame2 = 10,
    Minigame2Welding = 11,
    Minigame2Final = 12,
    Minigame3 = 13,
    Minigame4 = 14,
    Minigame5 = 15,
    Minigame6 = 16,
    Minigame7 = 17,
    Minigame8 = 18,
    Minigame11 = 19,
    Minigame12 = 20,
    Minigame13 = 21,
    Minigame14 = 22,
    LevelChooser = 23,
    Minigame5_1 = 24,
    Minigame5_2 = 25,
    Minigame5_3 = 26,
    Minigame5Intro = 27,
    Minigame5Outro = 28,
    Minigame1_part2 = 29,
    HomeADSBox = 30,
    Minigame4_Intro = 32,
    Minigame4_Outro = 33,
};

template <>
struct EnumInfo<Scenes> {
    static std::span<const EnumMember<Scenes>> Members();
};

// The member's name ("Minigame4_Intro"); empty text for a number that is no member.
std::string ToString(Scenes scene);
// The member named `name` ignoring case; None for an empty or unknown name.
Scenes SceneFromName(std::string_view name);

}  // namespace Zorv
