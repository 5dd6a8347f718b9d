/*
 * Turns enumeration values into their member names. Each EnumName overload lists value and name
 * pairs for one enumeration and passes them to Lookup, which returns the first match. The lists
 * are kept by hand apart from the enumerations, so a new member needs a pair here as well; without
 * one it compiles but yields the empty text.
 */
#include "toolkit/enums.hpp"

#include <initializer_list>
#include <utility>

namespace {

// The list lives only for the call, yet the returned view stays valid because it points at a
// string literal.
template <class E>
std::string_view Lookup(E value, std::initializer_list<std::pair<E, std::string_view>> names) {
    for (const auto& [member, name] : names) {
        if (member == value) return name;
    }
    // Reached when no pair matches: a Direction cast from 0 is neither left (-1) nor right (1) and
    // gives the empty text.
    return {};
}

}  // namespace

using E = Enums;

std::string_view EnumName(E::ShipType v) {
    return Lookup(v, {{E::ShipType::asteroid, "asteroid"}, {E::ShipType::cargo, "cargo"},
                      {E::ShipType::colonization, "colonization"}, {E::ShipType::EarthVenus, "EarthVenus"},
                      {E::ShipType::expedition, "expedition"}});
}
std::string_view EnumName(E::PartType v) { return Lookup(v, {{E::PartType::briz, "briz"}, {E::PartType::shuttle, "shuttle"}}); }
std::string_view EnumName(E::SpaceshipPartType v) {
    using S = E::SpaceshipPartType;
    return Lookup(v, {{S::Engine, "Engine"}, {S::Body, "Body"}, {S::FuelTank, "FuelTank"}, {S::Flank, "Flank"},
                      {S::Cope, "Cope"}, {S::Other, "Other"}});
}
std::string_view EnumName(E::PartStatus v) {
    return Lookup(v, {{E::PartStatus::waiting, "waiting"}, {E::PartStatus::moving, "moving"}, {E::PartStatus::placed, "placed"}});
}
// The values are -1 and 1, so they could not index a plain array of names; comparing pairs handles
// such gaps and negatives.
std::string_view EnumName(E::Direction v) { return Lookup(v, {{E::Direction::left, "left"}, {E::Direction::right, "right"}}); }
std::string_view EnumName(E::ButtonType v) { return Lookup(v, {{E::ButtonType::color, "color"}, {E::ButtonType::sticker, "sticker"}}); }
std::string_view EnumName(E::ShipBuildStage v) {
    using S = E::ShipBuildStage;
    // Each text repeats its member's spelling letter by letter, lowEnegry included. Change both
    // together or the text no longer equals the member's name.
    return Lookup(v, {{S::brizBuild, "brizBuild"}, {S::brizWeld, "brizWeld"}, {S::shuttleBuild, "shuttleBuild"},
                      {S::shuttlePaint, "shuttlePaint"}, {S::fuel, "fuel"}, {S::launch, "launch"},
                      {S::lowEnegry, "lowEnegry"}, {S::disable, "disable"}});
}
std::string_view EnumName(E::RocketPos v) {
    return Lookup(v, {{E::RocketPos::left, "left"}, {E::RocketPos::center, "center"}, {E::RocketPos::right, "right"}});
}
std::string_view EnumName(E::GameModes v) { return Lookup(v, {{E::GameModes::easy, "easy"}, {E::GameModes::normal, "normal"}}); }
std::string_view EnumName(E::GameStage v) { return Lookup(v, {{E::GameStage::first, "first"}, {E::GameStage::second, "second"}}); }
std::string_view EnumName(E::Minigame5 v) {
    return Lookup(v, {{E::Minigame5::connectionError, "connectionError"}, {E::Minigame5::systemError, "systemError"},
                      {E::Minigame5::systemCrash, "systemCrash"}});
}
std::string_view EnumName(E::PlateColor v) {
    using P = E::PlateColor;
    // Some names also occur in FoodColor, so the text alone does not tell the enumeration. The
    // numbers differ as well: 2 is white here and blue there.
    return Lookup(v, {{P::red, "red"}, {P::green, "green"}, {P::white, "white"}, {P::yellow, "yellow"},
                      {P::orange, "orange"}, {P::black, "black"}});
}
std::string_view EnumName(E::PanelPos v) {
    using P = E::PanelPos;
    return Lookup(v, {{P::leftTop, "leftTop"}, {P::leftBot, "leftBot"}, {P::rightTop, "rightTop"}, {P::rightBot, "rightBot"}});
}
std::string_view EnumName(E::FoodColor v) {
    using F = E::FoodColor;
    return Lookup(v, {{F::red, "red"}, {F::green, "green"}, {F::blue, "blue"}, {F::yellow, "yellow"}});
}
