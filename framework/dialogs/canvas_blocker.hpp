#pragma once
// Zorv::CanvasBlocker: a full-screen catcher on a blocking canvas. It tells whoever listens, through
// static events, when it is switched on or off and when it is tapped; the framework itself listens
// to none of them. Give its object a raycast-target image so taps reach it.
//
//   Zorv::CanvasBlocker::OnCanvasLocked += engine::Delegate<void(bool)>::Bound(this, [](bool locked) { ... });
//
// The events are process-wide, plain multicast callbacks (engine::Event). Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/ui/event_data.hpp"

namespace Zorv {

class CanvasBlocker : public engine::Component, public engine::IPointerClickHandler {
public:
    static inline engine::Event<bool> OnCanvasLocked;
    static inline engine::Event<> OnClick;

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Zorv
