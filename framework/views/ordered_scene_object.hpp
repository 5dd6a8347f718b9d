#pragma once
// Zorv::OrderedSceneObject: puts a scene object into the ordered views stack while it is active.
// Activating the object registers it on top (order 0); deactivating or destroying it removes it.
// When the stack hides it (a view of a higher order opened, a full-screen ad came up) it
// deactivates its own object and raises OnHide; when the stack shows it again it reactivates the
// object and raises OnShown.
//
//   auto& view = popup.AddComponent<Zorv::OrderedSceneObject>();
//   view.OnShown.AddListener(engine::Delegate<void()>::Lambda([] { ... }));
//   popup.SetActive(false);                  // closed by its own code: leaves the stack
//
// ignoreNext is set only around the object's own SetActive inside OnVisibilityChanged, so the
// activation hooks that the stack itself causes neither register nor remove it; every activation
// change made by anyone else does.
#include "engine/core/component.hpp"
#include "engine/core/scene_event.hpp"
#include "framework/views/ordered_view.hpp"

namespace Zorv {

class OrderedSceneObject : public engine::Component, public IOrderedView {
public:
    bool ignoreNext = false;
    engine::SceneEvent<> OnShown;
    engine::SceneEvent<> OnHide;

    void OnVisibilityChanged(bool visible) override;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;
};

}  // namespace Zorv
