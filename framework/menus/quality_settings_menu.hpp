#pragma once
// Zorv::QualitySettingsMenu: the graphics quality chooser of a settings screen: a bar that fills
// with the level, the level's name, and two buttons that step the level up and down. The chosen
// level is stored under "QualitySettingsLevel" and applied to the platform when the menu is made
// (cheaply) and when it closes (with the expensive changes).
//
//   auto& menu = row.AddComponent<Zorv::QualitySettingsMenu>();     // wire the fields first
//   menu.levelName = &name;  menu.fillProgress = &bar;  menu.increaseLevel = &plus;  menu.decreaseLevel = &minus;
//
// The bar's upper anchor is (level / levelCount, 1); with a single level the bar reads 0. A stored
// level outside the platform's levels is clamped into them before it is applied. Main thread only.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace Zorv {

class PointerClickHandler;

class QualitySettingsMenu : public engine::Component {
public:
    static constexpr const char* settingLevelPref = "QualitySettingsLevel";

    engine::Ref<engine::Text> levelName;
    engine::Ref<engine::RectTransform> fillProgress;
    engine::Ref<PointerClickHandler> increaseLevel;
    engine::Ref<PointerClickHandler> decreaseLevel;
    std::int32_t targetLevel = 0;
    std::int32_t levelCount = 0;  // the highest level index

    void SetLevel(std::int32_t level);
    void IncreaseLevel(engine::PointerEventData& eventData);
    void DecreseLevel(engine::PointerEventData& eventData);
    virtual std::string GetLevelName(std::int32_t level);

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Zorv
