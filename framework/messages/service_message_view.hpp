#pragma once
// Zorv::ServiceMessageView: the concrete service message that the "ServiceMessage" template carries
// at its root (and the bare stand-in when the template is missing), and the template itself.
//
// The template: a 1280 x 200 strip anchored at the bottom centre of the service canvas (pivot on the
// same point, anchored position 0, so SetPosition moves it to any of the nine anchors), holding a
// "space night" rounded pill inset 40 units from the strip's edges (so it never touches the screen
// edge) with a white line of text ("Text", 44, best fit down to 40) in the middle.
// Units: canvas units (reference pixels of the 1920 x 1080 service canvas).
#include "engine/core/game_object.hpp"
#include "framework/messages/service_message.hpp"

namespace Zorv {

class ServiceMessageView final : public ServiceMessage {
public:
    ServiceMessageView() = default;
    ServiceMessageView(const ServiceMessageView& other) = default;
};

// Builds the "ServiceMessage" template (RegisterMessageTemplates registers it).
engine::GameObject& BuildServiceMessageTemplate();

}  // namespace Zorv
