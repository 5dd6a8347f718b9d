/*
 * Moves the main camera between two views under cover of clouds. A click or a loaded level ends in
 * SetDecor, which records the new view and starts Transition; that routine blocks the button,
 * calls the clouds, moves the camera once the screen is covered, and then gives the button back.
 * MapDecoration tells which view a level belongs to. The clouds are reached through their static
 * `instance`, the last one created; without them the waits and the camera's move stay the same.
 */
#include "map/decor/map_view_switch.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/routine/waits.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "map/decor/decor_parts.hpp"
#include "map/map_item.hpp"
#include "toolkit/motion/transform_extensions.hpp"

namespace Varnok::Map {

void MapDecoration::OnCreate() {
    list_CurMapItems.clear();
    for (MapItem* level : gameObject().GetComponentsInChildren<MapItem>(true)) list_CurMapItems.emplace_back(level);
}

// Compares addresses, so only the very same object counts, and an empty reference matches nothing.
bool MapDecoration::CheckIfContains(const MapItem& level) const {
    for (const auto& item : list_CurMapItems) {
        if (item.get() == &level) return true;
    }
    return false;
}

void MapClouds::OnCreate() {
    instance = this;
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void MapClouds::SetShowUp() {
    if (animator) animator->SetTrigger("ShowUp");
}

void MapClouds::SetFadeOut() {
    if (animator) animator->SetTrigger("FadeOut");
}

void MapButtonSwitch::OnCreate() {
    instance = this;
    if (!button) button = gameObject().GetComponentInChildren<engine::Button>(true);
    if (!imageRaw) {
        if (engine::Transform* raw = FindPart(transform(), "ImageRaw")) imageRaw = &raw->gameObject();
    }
    if (button) {
        button->onClick += engine::Delegate<void()>::Bound(this, [this] { Switch(); });
    }
}

// SetCamPosOnLoad searches this list, so before OnBegin has run it finds no group and changes
// nothing.
void MapButtonSwitch::OnBegin() {
    decorations.clear();
    for (MapDecoration* group : engine::FindObjectsOfType<MapDecoration>()) decorations.emplace_back(group);
}

void MapButtonSwitch::Switch() { SetDecor(curDecorType == DecorType::ground ? DecorType::space : DecorType::ground); }

void MapButtonSwitch::SetDecor(DecorType view) {
    if (view == curDecorType) return;
    engine::Log::Info(std::string("<color=black>_dec </color>") + ToString(view));
    if (imageRaw) {
        if (auto* image = imageRaw->GetComponent<engine::Image>()) image->sprite = view == DecorType::space ? sDown : sUp;
    }
    // Set before the camera moves, so a second request for the same view during the transition
    // returns at the top of this method.
    curDecorType = view;
    StartRoutine(Transition(view), "Transition");
}

engine::Routine MapButtonSwitch::Transition(DecorType view) {
    if (button) {
        button->SetInteractable(false);
        TransformExtensions::LerpColorUI(button->gameObject(), 0.3f, 2.f);
    }
    if (imageRaw) imageRaw->SetActive(false);
    if (MapClouds::instance) MapClouds::instance->SetShowUp();
    co_yield engine::WaitForSeconds{kCoverTime};

    const std::string name = std::string(ToString(view)) + "CamPos";
    engine::GameObject* place = engine::GameObject::Find(name);
    engine::Camera* camera = engine::Camera::main();
    // Without the place the camera stays put, but the clouds still clear and the button comes
    // back.
    if (!place) engine::Log::Error("No camera place named " + name);
    if (place && camera) {
        const engine::Vector3 p = place->transform().position();
        // The place gives only x and y; the camera's z is fixed at -10.
        camera->transform().SetPosition({p.x, p.y, -10.f});
    }
    if (MapClouds::instance) MapClouds::instance->SetFadeOut();
    co_yield engine::WaitForSeconds{kClearTime};

    if (button) {
        button->SetInteractable(true);
        TransformExtensions::LerpColorUI(button->gameObject(), 1.f, 1.f);
    }
    if (imageRaw) imageRaw->SetActive(true);
}

void MapButtonSwitch::SetCamPosOnLoad(const MapItem& level) {
    for (const auto& group : decorations) {
        if (!group || !group->CheckIfContains(level)) continue;
        // A ground level hides the button, and it stays hidden afterwards: Transition restores
        // clicks and the image, while making the button's object active again takes
        // EnableDisableButton(true).
        if (group->curDecType == DecorType::ground) EnableDisableButton(false);
        SetDecor(group->curDecType);
        return;
    }
}

void MapButtonSwitch::EnableDisableButton(bool enable) {
    if (button) button->gameObject().SetActive(enable);
}

}  // namespace Varnok::Map
