#pragma once
// Zorv::Localization::LanguageTextKey: fills its object's text element with the localized text of
// text_key, and refreshes it when the language switches and again when that language's text table
// arrives (which may be frames later). The text written in the scene is the default: it stays when
// the key has no entry, and it shows until a table is loaded.
//
//   auto& label = title.AddComponent<engine::Text>();
//   label.text = "Settings";                                         // the default
//   title.AddComponent<Zorv::Localization::LanguageTextKey>().text_key = "settings_title";
//
// Main thread only.
#include <string>

#include "engine/core/component.hpp"
#include "framework/localization/languages.hpp"

namespace Zorv::Localization {

// Marks a field that holds a text key (an authoring aid; no effect at run time).
struct LocalizedTextKeyAttribute {};

class LanguageTextKey : public engine::Component {
public:
    std::string text_key;
    std::string defaultValue;

    void Refresh(Languages::Language any);

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Zorv::Localization
