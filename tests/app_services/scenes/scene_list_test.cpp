// The game's scene list: fixed numbers, names that are the scenes' own, conversion from names.
#include <gtest/gtest.h>

#include <set>

#include "app_services/scenes.hpp"

namespace {

using Zorv::Scenes;

TEST(SceneList, NamesAndNumbersAreFixed) {
    struct Case {
        Scenes scene;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {Scenes::None, 0, "None"},           {Scenes::Push, 1, "Push"},
        {Scenes::MainMenu, 3, "MainMenu"},   {Scenes::NewAdsDemo, 5, "NewAdsDemo"},
        {Scenes::GameMap, 8, "GameMap"},     {Scenes::Minigame1_part1, 9, "Minigame1_part1"},
        {Scenes::Minigame14, 22, "Minigame14"}, {Scenes::Minigame5_1, 24, "Minigame5_1"},
        {Scenes::HomeADSBox, 30, "HomeADSBox"}, {Scenes::Minigame4_Intro, 32, "Minigame4_Intro"},
        {Scenes::Minigame4_Outro, 33, "Minigame4_Outro"},
    };
    for (const Case& c : cases) {
        // The number is read through a cast, so a member that moves within the enum fails here
        // even if its name stays the same.
        EXPECT_EQ(static_cast<int>(c.scene), c.value) << c.name;
        EXPECT_EQ(Zorv::ToString(c.scene), c.name);
    }
    // 4 and 31 are gaps in the numbering. A cast to such a number has no member behind it, and
    // ToString answers with an empty name, not with that of a neighbour.
    EXPECT_EQ(Zorv::ToString(static_cast<Scenes>(4)), "");
    EXPECT_EQ(Zorv::ToString(static_cast<Scenes>(31)), "");
    // 32 members, each number and each name once.
    std::set<int> values;
    std::set<std::string_view> names;
    for (const auto& member : Zorv::EnumInfo<Scenes>::Members()) {
        values.insert(static_cast<int>(member.value));
        names.insert(member.name);
        EXPECT_EQ(Zorv::SceneFromName(member.name), member.value) << member.name;
    }
    // A set drops repeats, so two of 32 members sharing a number would leave 31 entries here.
    EXPECT_EQ(values.size(), 32u);
    EXPECT_EQ(names.size(), 32u);
}

// Unknown, empty and incomplete names all give Scenes::None, so a caller can't tell them from the
// real name "None". The whole name has to match: "Minigame4_" extends one member's name and begins
// another's, yet gives None.
TEST(SceneList, NamesConvertIgnoringCase) {
    struct Case {
        const char* name;
        Scenes expected;
    };
    const Case cases[] = {{"gamemap", Scenes::GameMap},   {"GAMEMAP", Scenes::GameMap},
                          {"minigame4_intro", Scenes::Minigame4_Intro}, {"", Scenes::None},
                          {"Nowhere", Scenes::None},      {"HiddenInfo", Scenes::None},
                          {"Minigame4", Scenes::Minigame4}, {"Minigame4_", Scenes::None}};
    for (const Case& c : cases) EXPECT_EQ(Zorv::SceneFromName(c.name), c.expected) << c.name;
}

}  // namespace
