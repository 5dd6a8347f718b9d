/*
 * Keeps the single table that pairs each Scenes member with its name, and converts in both
 * directions through the generic enum helpers. Because both conversions read the same table, a
 * member turned into text and back gives the same member.
 */
#include "app_services/scenes.hpp"

#include "framework/base/utils.hpp"

namespace Zorv {

std::span<const EnumMember<Scenes>> EnumInfo<Scenes>::Members() {
    // The array is static so that the returned span stays valid after the call. A member without a
    // row would convert to empty text, and its name would read as None. Rows are not indexed by
    // value: NewAdsDemo is the fifth row, at index 4, but has the value 5.
    static constexpr EnumMember<Scenes> members[] = {
        {Scenes::None, "None"},
        {Scenes::Push, "Push"},
        {Scenes::RateMeScene, "RateMeScene"},
        {Scenes::MainMenu, "MainMenu"},
        {Scenes::NewAdsDemo, "NewAdsDemo"},
        {Scenes::Minigame9, "Minigame9"},
        {Scenes::Minigame10, "Minigame10"},
        {Scenes::GameMap, "GameMap"},
        {Scenes::Minigame1_part1, "Minigame1_part1"},
        {Scenes::Minigame2, "Minigame2"},
        {Scenes::Minigame2Welding, "Minigame2Welding"},
        {Scenes::Minigame2Final, "Minigame2Final"},
        {Scenes::Minigame3, "Minigame3"},
        {Scenes::Minigame4, "Minigame4"},
        {Scenes::Minigame5, "Minigame5"},
        {Scenes::Minigame6, "Minigame6"},
        {Scenes::Minigame7, "Minigame7"},
        {Scenes::Minigame8, "Minigame8"},
        {Scenes::Minigame11, "Minigame11"},
        {Scenes::Minigame12, "Minigame12"},
        {Scenes::Minigame13, "Minigame13"},
        {Scenes::Minigame14, "Minigame14"},
        {Scenes::LevelChooser, "LevelChooser"},
        {Scenes::Minigame5_1, "Minigame5_1"},
        {Scenes::Minigame5_2, "Minigame5_2"},
        {Scenes::Minigame5_3, "Minigame5_3"},
        {Scenes::Minigame5Intro, "Minigame5Intro"},
        {Scenes::Minigame5Outro, "Minigame5Outro"},
        {Scenes::Minigame1_part2, "Minigame1_part2"},
        {Scenes::HomeADSBox, "HomeADSBox"},
        {Scenes::Minigame4_Intro, "Minigame4_Intro"},
        {Scenes::Minigame4_Outro, "Minigame4_Outro"},
    };
    return members;
}

// Returns a string of its own, so the caller can keep or extend it freely.
std::string ToString(Scenes scene) { return std::string(EnumName(scene)); }

// None is the fallback as well as a real row, so a caller cannot tell the text "None" from an
// unknown name.
Scenes SceneFromName(std::string_view name) { return Utils::ToEnum(name, Scenes::None); }

}  // namespace Zorv
