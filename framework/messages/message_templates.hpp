#pragma once
// The framework's message templates: RegisterMessageTemplates() registers the "WarningPanel" and
// "ServiceMessage" template builders (warning_panel_view.hpp, service_message_view.hpp) and the
// animated property their "Show" / "Hide" clips write. The app calls it once at start, with the
// other template registrations, before the first message; calling it again does no harm.
namespace Zorv {

void RegisterMessageTemplates();

}  // namespace Zorv
