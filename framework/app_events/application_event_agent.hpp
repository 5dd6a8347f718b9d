#pragma once
// Zorv::ApplicationEventAgent: turns the platform's application signals into framework events.
//
//   Zorv::ApplicationEventAgent::OnPause += {this, &Game::HandleAppPause};   // makes the agent
//
// Subscribing through OnPause/OnFocus/OnQuit makes sure the agent exists (it sits on the service
// container and hears the runtime's OnAppPause/OnAppFocus/OnAppQuit hooks). The quit hook saves the
// preference store whether or not anybody listens. Main thread only; the events are process-wide.
#include "framework/events/event_accessor.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class ApplicationEventAgent : public AgentObject<ApplicationEventAgent> {
public:
    static inline SafeEvent<void(bool)> applicationPause;
    static inline SafeEvent<void(bool)> applicationFocus;
    static inline SafeEvent<void()> applicationQuit;

    // Subscribing makes sure the agent exists; unsubscribing only removes the handler.
    static void AddOnPause(const SafeEvent<void(bool)>::Handler& handler) {
        CheckAgent();
        applicationPause += handler;
    }
    static void RemoveOnPause(const SafeEvent<void(bool)>::Handler& handler) { applicationPause -= handler; }
    static void AddOnFocus(const SafeEvent<void(bool)>::Handler& handler) {
        CheckAgent();
        applicationFocus += handler;
    }
    static void RemoveOnFocus(const SafeEvent<void(bool)>::Handler& handler) { applicationFocus -= handler; }
    static void AddOnQuit(const SafeEvent<void()>::Handler& handler) {
        CheckAgent();
        applicationQuit += handler;
    }
    static void RemoveOnQuit(const SafeEvent<void()>::Handler& handler) { applicationQuit -= handler; }
    static inline const EventAccessor<void(bool)> OnPause{&AddOnPause, &RemoveOnPause};
    static inline const EventAccessor<void(bool)> OnFocus{&AddOnFocus, &RemoveOnFocus};
    static inline const EventAccessor<void()> OnQuit{&AddOnQuit, &RemoveOnQuit};
    static void CheckAgent() { AgentObject<ApplicationEventAgent>::CheckAgent(); }

    void OnAppPause(bool pause) override;
    void OnAppFocus(bool focus) override;
    void OnAppQuit() override;
};

}  // namespace Zorv
