/*
 * Keeps the picture in step with the network: activation refreshes it at once and starts a repeat
 * that refreshes it again, and deactivation ends the repeat. `action` also tells whether the
 * component is at work, since presses are ignored unless it is running.
 */
#include "framework/utility/no_internet_plug.hpp"

#include "engine/core/game_object.hpp"
#include "engine/platform/platform.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/services/delayed_call_handler.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::Utility {

namespace {
bool Offline() {
    return engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
}
}  // namespace

void NoInternetPlug::OnActivate() {
    // Leaving here keeps `action` empty, so presses have no effect either.
    if (forAssetBundlesOnly && !ZorvSettings::settings().asset_bundle_storage_enabled) return;
    Refresh();
    // The repeat tests this reference on each tick, so a tick that outlives the component does
    // nothing.
    engine::Ref<NoInternetPlug> self(this);
    action = DelayedCallHandler::InvokeRepeating(
        [self] {
            if (self) self->Refresh();
        },
        1.f);
}

void NoInternetPlug::OnDeactivate() {
    if (action) RoutineHandler::Stop(action);
    action = {};
}

void NoInternetPlug::Refresh() {
    if (plug) plug->SetActive(Offline());
}

void NoInternetPlug::OnPointerDown(engine::PointerEventData&) {
    if (!action.IsRunning() || !Offline()) return;
    if (engine::EventSystem* events = engine::EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

}  // namespace Zorv::Utility
