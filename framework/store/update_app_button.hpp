#pragma once
// Zorv::UpdateAppButton: a UI button that is shown only while the store offers a newer version of
// the app (CheckVersionModule::IsAvailableUpdateApp) and opens the app's store page when tapped.
// Off Android it stays hidden. It comes on as soon as a version check records a newer version.
#include <string>

#include "engine/core/component.hpp"
#include "engine/ui/event_data.hpp"

namespace Zorv {

class UpdateAppButton : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    void OnVersionChecked(const std::string& newVersion);
};

}  // namespace Zorv
