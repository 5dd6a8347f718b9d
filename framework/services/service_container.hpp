#pragma once
// Zorv::ServiceContainer: the one persistent object, "ServiceContainer", that hosts the framework's
// agents (see agent_object.hpp). It is created on first use, survives every scene load, and is made
// again by the next call if something destroyed it anyway.
//
//   auto& queue = Zorv::ServiceContainer::AddComponent<MyService>();   // a bare agent component
//   engine::GameObject& view = Zorv::ServiceContainer::Instantiate(*template);
//   engine::GameObject& panel = Zorv::ServiceContainer::InstantiateUI(*viewTemplate);  // on the canvas
//
// The container carries a child "EventSystem" with the engine's UI event system: the only one the
// framework makes, and every scene's UI input relies on it. The service canvas ("ServiceCanvas") is
// made with the first UI view: a screen-space overlay at sorting order 32766, so it draws above any
// scene canvas up to 32765 (32767 stays free for whatever must lie above the services), scaled with
// the screen from the 1920 x 1080 reference with the expand match. The engine's event system casts
// rays into every canvas, so the service canvas needs no raycaster component of its own.
// Views are placed in canvas units (reference pixels); a later sibling draws over an earlier one.
// Main thread only. State: the container and service canvas handles.
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Zorv {

class ServiceContainer {
public:
    // Creates the container when needed and returns it.
    static engine::GameObject& ContainerObject();

    template <class T>
    static T& AddComponent() {
        return ContainerObject().AddComponent<T>();
    }

    // A copy of the template as a child of the container (local placement kept, not world).
    static engine::GameObject& Instantiate(const engine::GameObject& original);

    // A copy of the view template below the service canvas (made when needed), placed at the
    // template's anchored position. With add_beginning it becomes the first sibling, beneath every
    // view already there; otherwise it lies above them.
    static engine::GameObject& InstantiateUI(const engine::GameObject& original, bool add_beginning = false);

    // The service canvas's rect, made (with the container) when needed.
    static engine::RectTransform& CanvasContainer();

    // True while the container exists (no creation).
    static bool Exists() { return static_cast<bool>(container_); }
    // True while the service canvas exists (no creation).
    static bool HasCanvas() { return static_cast<bool>(canvas_container_); }

    static constexpr int kCanvasSortingOrder = 32766;

private:
    static void CheckContainer();
    static void CheckCanvas();
    static inline engine::Ref<engine::GameObject> container_;
    static inline engine::Ref<engine::RectTransform> canvas_container_;
};

}  // namespace Zorv
