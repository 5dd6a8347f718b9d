#pragma once
// Zorv::OpenPolicyURL: a button that opens the privacy policy (or, with openTermsOfUse, the terms of
// use) in the browser: the settings' iOS address on iOS, the Android one everywhere else. A button
// whose address is empty hides itself before its first frame.
//
//   auto& policy = button.AddComponent<Zorv::OpenPolicyURL>();   // on an object with an image
//
// Links go through engine::UrlOpener, which accepts http, https and store links only.
#include <string>

#include "framework/ui/pointer_click_base.hpp"

namespace Zorv {

class OpenPolicyURL : public PointerClickBase {
public:
    bool openTermsOfUse = false;

    std::string GetURL() const;

protected:
    void OnBegin() override;
    void Click(engine::PointerEventData& eventData) override;
};

}  // namespace Zorv
