#pragma once
// Zorv::Localization::LanguageText (obsolete: use LanguageTextKey): fills its object's text element
// with the localized text of a fixed alias ("play_btn"), "####" when the table lacks it, and
// follows language switches and text tables as LanguageTextKey does.
#include "engine/core/component.hpp"
#include "framework/localization/languages.hpp"

namespace Zorv::Localization {

class LanguageText : public engine::Component {
public:
    enum class AliasNames { play_btn = 0 };

    AliasNames alias = AliasNames::play_btn;

    void Refresh(Languages::Language any);

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Zorv::Localization
