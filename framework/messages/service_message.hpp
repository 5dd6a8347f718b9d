#pragma once
// Zorv::ServiceMessage: one line of text on the service canvas, for the framework's own notices
// (the loading of queued resources during a scene change shows its progress with it). It is an
// agent whose view is the resource template "ServiceMessage" (service_message_view.hpp), made on
// the first Show above the views already on the canvas; hiding only deactivates it.
//
//   Zorv::ServiceMessage::Show("Downloading texts...", 3.f);   // hides itself after 3 game seconds
//   Zorv::ServiceMessage::SetPosition(4);                      // in the middle of the screen
//   Zorv::ServiceMessage::Hide();
//
// Timed hides count scaled game seconds, so a message waits while the game is paused; a new Show
// cancels a pending hide. Without the template a bare, invisible agent stands in
// (is_empty_template) and every call is ignored. Anchors are numbered 0 (upper left) to 8 (lower
// right), row by row, as engine::TextAnchor. Main thread only. State: `agent` (per AgentObject).
#include <string>

#include "engine/core/object.hpp"
#include "framework/services/agent_object.hpp"

namespace engine {
class Text;
}

namespace Zorv {

class ServiceMessage : public AgentObject<ServiceMessage> {
public:
    static inline constexpr const char* kTemplatePath = "ServiceMessage";

    // Shows `message`; with a duration above 0 it hides after that many scaled seconds.
    static ServiceMessage& Show(const std::string& message, float duration = 0.f);
    // At once, or after `delay` scaled seconds.
    static void Hide(float delay = 0.f);
    // Null while no message was ever shown.
    static ServiceMessage* SetMessage(const std::string& text);
    static ServiceMessage* SetAlligment(int anchor);
    // Puts the message at one of the nine anchors of the screen (pivot and anchors together).
    static ServiceMessage* SetPosition(int anchor);

    engine::Ref<engine::Text> message;
    bool is_empty_template = false;

protected:
    ServiceMessage() = default;
    ServiceMessage(const ServiceMessage& other) = default;

private:
    void HideNow();
};

}  // namespace Zorv
