#pragma once
// Small data records and components without behaviour of their own, read by other parts of the
// toolkit and set in the scenes:
//   ColorIcons  the icons of one ship kind in the painting game (indexed by Enums::ShipType)
//   ColorLimit  a fixed colour and an alpha ceiling that the toolkit's sprite fades respect
//   Resize      offsets and scales that the screen fitting applies
// and empty components that scenes may carry (their hooks do nothing).
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/render/sprite.hpp"

struct ColorIcons {
    std::vector<std::shared_ptr<engine::Sprite>> icons;
};

class ColorLimit : public engine::Component {
public:
    float colorLimit = 1.f;  // alpha ceiling, 0..1
    engine::Color staticColor = engine::Color::white();
};

class Resize : public engine::Component {
public:
    float yOffset = 0.f;
    float xOffset = 0.f;
    float scaleX = 0.f;  // 0: the x scale is left as it is
    float scaleY = 0.f;  // 0: the y scale is left as it is
};

class AchievementManager : public engine::Component {};
class CommonOnScreenControl : public engine::Component {};
class AudioManger8 : public engine::Component {};

namespace Scripts_Hollenby::Debuging {
class CustomConsole : public engine::Component {};
}  // namespace Scripts_Hollenby::Debuging
