/*
 * Forwards each application signal to its process-wide event; on quit the handlers run first, so
 * preferences they write are included in the save.
 */
#include "framework/app_events/application_event_agent.hpp"

#include "engine/storage/prefs.hpp"

namespace Zorv {

void ApplicationEventAgent::OnAppPause(bool pause) { applicationPause.Invoke(pause); }

void ApplicationEventAgent::OnAppFocus(bool focus) { applicationFocus.Invoke(focus); }

void ApplicationEventAgent::OnAppQuit() {
    applicationQuit.Invoke();
    engine::Prefs::Save();
}

}  // namespace Zorv
