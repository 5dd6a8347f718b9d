#pragma once
// Zorv::Utility::NoInternetPlug: shows `plug` (a "no internet" picture over something that needs
// the network) exactly while the device reports no internet, checking every second of game time
// while the component is active. With forAssetBundlesOnly it does nothing unless the settings use
// asset bundles. A press on its object while offline selects it in the event system, so the press
// does not fall through to what lies behind.
//
//   auto& plug = links.AddComponent<Zorv::Utility::NoInternetPlug>();
//   plug.plug = &offlinePicture;                     // before the object activates
//
// Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/ui/event_data.hpp"

namespace engine {
class GameObject;
}

namespace Zorv::Utility {

class NoInternetPlug : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Ref<engine::GameObject> plug;
    bool forAssetBundlesOnly = false;
    // The running repeat, empty while none runs.
    engine::RoutineHandle action;

    void Refresh();
    void OnPointerDown(engine::PointerEventData& eventData) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
};

}  // namespace Zorv::Utility
