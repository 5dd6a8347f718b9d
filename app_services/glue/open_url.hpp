#pragma once
// Zorv::OpenURL: a button that opens a web address in the browser; on iOS overrideForIOS, when set,
// replaces it. Links go through engine::UrlOpener (http, https and store links only; anything else
// is refused and logged).
#include <string>

#include "framework/ui/pointer_click_base.hpp"

namespace Zorv {

class OpenURL : public PointerClickBase {
public:
    static constexpr const char* kMakerSite = "https://starport-kids.example/";

    std::string URL = kMakerSite;
    std::string overrideForIOS;

protected:
    void Click(engine::PointerEventData& eventData) override;
};

}  // namespace Zorv
