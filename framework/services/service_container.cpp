/*
 * Builds the persistent host object and its overlay canvas on demand, and places copies of
 * templates beneath them. Each accessor runs a check first, which creates the part only when its
 * handle is empty, so callers need no setup call. The canvas check runs the container check before
 * its own, since the canvas is parented to the container. The two static handles are the only
 * state.
 */
#include "framework/services/service_container.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"

namespace Zorv {

// The event system is a child, so it lives and goes with the container, and a new container gets a
// new one.
void ServiceContainer::CheckContainer() {
    if (container_) return;
    engine::GameObject& object = engine::GameObject::Create("ServiceContainer");
    engine::DontDestroyOnLoad(object);
    container_ = &object;
    engine::GameObject& events = engine::GameObject::Create("EventSystem", &object.transform());
    events.AddComponent<engine::EventSystem>();
}

void ServiceContainer::CheckCanvas() {
    CheckContainer();
    if (canvas_container_) return;
    engine::Canvas& canvas =
        engine::Canvas::Create("ServiceCanvas", engine::RenderMode::ScreenSpaceOverlay, &container_->transform());
    engine::CanvasScaler& scaler = canvas.AddScaler();
    scaler.uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler.screenMatchMode = engine::ScreenMatchMode::Expand;
    canvas.sortingOrder = kCanvasSortingOrder;
    canvas_container_ = &canvas.rectTransform();
}

engine::GameObject& ServiceContainer::ContainerObject() {
    CheckContainer();
    return *container_;
}

engine::GameObject& ServiceContainer::Instantiate(const engine::GameObject& original) {
    CheckContainer();
    return engine::Instantiate(original, &container_->transform(), false);
}

engine::RectTransform& ServiceContainer::CanvasContainer() {
    CheckCanvas();
    return *canvas_container_;
}

engine::GameObject& ServiceContainer::InstantiateUI(const engine::GameObject& original, bool add_beginning) {
    CheckCanvas();
    engine::GameObject& copy = engine::Instantiate(original, canvas_container_.get(), false);
    // Re-parenting without the world position keeps the local one; a view is placed by its anchors.
    const auto* source = dynamic_cast<const engine::RectTransform*>(&original.transform());
    // Both transforms must be rects; with a plain transform on either side the copy keeps the
    // placement Instantiate gave it.
    if (auto* placed = dynamic_cast<engine::RectTransform*>(&copy.transform()); source && placed) {
        placed->SetAnchoredPosition(source->anchoredPosition());
    }
    if (add_beginning) copy.transform().SetAsFirstSibling();
    return copy;
}

}  // namespace Zorv
