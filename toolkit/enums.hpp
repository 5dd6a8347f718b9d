#pragma once
// Enums: the game's shared enumerations, plain int enumerations nested in one holder. Member names
// and values are the game's own, negative values and letter case included; EnumName gives a
// member's name (the empty text for a value outside the enumeration).
//
//   static_cast<int>(Enums::RocketPos::left) == -1;
//   EnumName(Enums::ShipType::EarthVenus) == "EarthVenus";
#include <string_view>

struct Enums {
    enum class ShipType : int { asteroid = 0, cargo = 1, colonization = 2, EarthVenus = 3, expedition = 4 };
    enum class PartType : int { briz = 0, shuttle = 1 };
    enum class SpaceshipPartType : int { Engine = 0, Body = 1, FuelTank = 2, Flank = 3, Cope = 4, Other = 5 };
    enum class PartStatus : int { waiting = 0, moving = 1, placed = 2 };
    enum class Direction : int { left = -1, right = 1 };
    enum class ButtonType : int { color = 0, sticker = 1 };
    enum class ShipBuildStage : int {
        brizBuild = 0,
        brizWeld = 1,
        shuttleBuild = 2,
        shuttlePaint = 3,
        fuel = 4,
        launch = 5,
        lowEnegry = 6,
        disable = 7,
    };
    enum class RocketPos : int { left = -1, center = 0, right = 1 };
    enum class GameModes : int { easy = 0, normal = 1 };
    enum class GameStage : int { first = 0, second = 1 };
    enum class Minigame5 : int { connectionError = 0, systemError = 1, systemCrash = 2 };
    enum class PlateColor : int { red = 0, green = 1, white = 2, yellow = 3, orange = 4, black = 5 };
    enum class PanelPos : int { leftTop = 0, leftBot = 1, rightTop = 2, rightBot = 3 };
    enum class FoodColor : int { red = 0, green = 1, blue = 2, yellow = 3 };
};

std::string_view EnumName(Enums::ShipType value);
std::string_view EnumName(Enums::PartType value);
std::string_view EnumName(Enums::SpaceshipPartType value);
std::string_view EnumName(Enums::PartStatus value);
std::string_view EnumName(Enums::Direction value);
std::string_view EnumName(Enums::ButtonType value);
std::string_view EnumName(Enums::ShipBuildStage value);
std::string_view EnumName(Enums::RocketPos value);
std::string_view EnumName(Enums::GameModes value);
std::string_view EnumName(Enums::GameStage value);
std::string_view EnumName(Enums::Minigame5 value);
std::string_view EnumName(Enums::PlateColor value);
std::string_view EnumName(Enums::PanelPos value);
std::string_view EnumName(Enums::FoodColor value);
