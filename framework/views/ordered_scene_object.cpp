#include "framework/views/ordered_scene_object.hpp"

#include "engine/core/game_object.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace Zorv {

void OrderedSceneObject::OnVisibilityChanged(bool visible) {
    // Cleared right after, changed or not: a flag left set would make the object's later closing
    // skip its removal, and the stack would bring the closed object back at the next refresh.
    ignoreNext = true;
    gameObject().SetActive(visible);
    ignoreNext = false;
    if (visible) {
        OnShown.Invoke();
    } else {
        OnHide.Invoke();
    }
}

void OrderedSceneObject::OnActivate() {
    if (!ignoreNext) OrderedViewsManager::AddView(this, 0);
}

void OrderedSceneObject::OnDeactivate() {
    if (!ignoreNext) OrderedViewsManager::RemoveView(this);
}

void OrderedSceneObject::OnTeardown() { OrderedViewsManager::RemoveView(this); }

}  // namespace Zorv
