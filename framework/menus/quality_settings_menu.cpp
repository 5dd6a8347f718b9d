/*
 * Tracks a chosen level that is shown and stored at each step but applied to the platform only on
 * closing. OnActivate takes the platform's level as the starting point, the two buttons step it
 * through SetLevel, and OnDeactivate applies targetLevel.
 */
#include "framework/menus/quality_settings_menu.hpp"

#include <algorithm>

#include "engine/platform/quality_settings.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/ui/pointer_click_handler.hpp"

namespace Zorv {

using ClickHandler = SafeEvent<void(engine::PointerEventData&)>::Handler;

void QualitySettingsMenu::OnCreate() {
    // The highest index, not the number of levels: six levels give 5.
    levelCount = engine::QualitySettings::count() - 1;
    const int current = engine::QualitySettings::GetQualityLevel();
    // A stored level from another build (or a damaged store) must not reach the platform as it is.
    const int stored = std::clamp(engine::Prefs::GetInt(settingLevelPref, current), 0, std::max(levelCount, 0));
    if (stored != current) engine::QualitySettings::SetQualityLevel(stored, false);
    if (increaseLevel) increaseLevel->click += ClickHandler(this, &QualitySettingsMenu::IncreaseLevel);
    if (decreaseLevel) decreaseLevel->click += ClickHandler(this, &QualitySettingsMenu::DecreseLevel);
}

// Going through SetLevel also writes the platform's level back to the prefs.
void QualitySettingsMenu::OnActivate() { SetLevel(engine::QualitySettings::GetQualityLevel()); }

void QualitySettingsMenu::OnDeactivate() { engine::QualitySettings::SetQualityLevel(targetLevel, true); }

void QualitySettingsMenu::SetLevel(std::int32_t level) {
    targetLevel = level;
    // One level gives levelCount 0: the bar then reads 0 rather than dividing by zero.
    const float fill = static_cast<float>(level) / static_cast<float>(std::max(levelCount, 1));
    // Level 2 with levelCount 5 puts the anchor at 0.4.
    if (fillProgress) fillProgress->SetAnchorMax({fill, 1.f});
    if (levelName) levelName->text = GetLevelName(level);
    engine::Prefs::SetInt(settingLevelPref, level);
}

void QualitySettingsMenu::IncreaseLevel(engine::PointerEventData&) {
    // The range is kept here and in DecreseLevel; SetLevel itself takes the level unchecked.
    if (targetLevel < levelCount) SetLevel(targetLevel + 1);
}

void QualitySettingsMenu::DecreseLevel(engine::PointerEventData&) {
    if (targetLevel > 0) SetLevel(targetLevel - 1);
}

std::string QualitySettingsMenu::GetLevelName(std::int32_t level) {
    const auto& names = engine::QualitySettings::names();
    // An index without a name gives an empty label instead of reading past the list.
    if (level < 0 || level >= static_cast<int>(names.size())) return {};
    return names[static_cast<std::size_t>(level)];
}

}  // namespace Zorv
