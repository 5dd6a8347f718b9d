#pragma once
// Zorv::ApplicationEventAgent: turns the platform's application signals into framework events.
//
//   Zorv::ApplicationEventAgent::OnPause() += {this, &Game::HandleAppPause};   // makes the agent
//
// Subscribing through OnPause/OnFocus/OnQuit makes sure the agent exists (it sits on the service
// container and hears the runtime's OnAppPause/OnAppFocus/OnAppQuit hooks). The quit hook saves the
// preference store whether or not anybody listens. Main thread only; the events are process-wide.
#include "framework/events/safe_event.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class ApplicationEventAgent : public AgentObject<ApplicationEventAgent> {
public:
    static inline SafeEvent<void(bool)> applicationPause;
    static inline SafeEvent<void(bool)> applicationFocus;
    static inline SafeEvent<void()> applicationQuit;

    // The events, for subscribing (ensures the agent); unsubscribe on the fields themselves or here.
    static SafeEvent<void(bool)>& OnPause() {
        CheckAgent();
        return applicationPause;
    }
    static SafeEvent<void(bool)>& OnFocus() {
        CheckAgent();
        return applicationFocus;
    }
    static SafeEvent<void()>& OnQuit() {
        CheckAgent();
        return applicationQuit;
    }
    static void CheckAgent() { AgentObject<ApplicationEventAgent>::CheckAgent(); }

    void OnAppPause(bool pause) override;
    void OnAppFocus(bool focus) override;
    void OnAppQuit() override;
};

}  // namespace Zorv
