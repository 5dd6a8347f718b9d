/*
 * Handles the chooser's opening, its back key and the exchange of its two pictures. MapStart
 * listens for keys from OnBegin until it is deactivated. SwitchMap plays the clouds through
 * animator triggers and timed waits, then moves the pictures in StartSwitching.
 */
#include "map/chooser/map_start.hpp"

#include <utility>

#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/app_events/key_listener.hpp"
#include "map/point_on_map.hpp"

namespace GameMap {

void MapStart::OnBegin() {
    PointOnMap::ClearSelectedLevel();
    if (mapGroup) engine::Tweens::Fade(*mapGroup, 1.f, kFadeIn);
    Zorv::KeyListener::OnKeyPressed += {this, &MapStart::KeyListener_OnKeyPressed};
    listening_ = true;
}

void MapStart::OnDeactivate() {
    // The flag pairs each removal with an earlier subscription, so a deactivation before OnBegin,
    // or a second one, does nothing.
    if (!listening_) return;
    Zorv::KeyListener::OnKeyPressed -= {this, &MapStart::KeyListener_OnKeyPressed};
    listening_ = false;
}

void MapStart::KeyListener_OnKeyPressed(engine::KeyCode key) {
    if (key == engine::KeyCode::Escape) Zorv::SceneLoader::SwitchToScene(Zorv::Scenes::MainMenu, -1.f);
}

}  // namespace GameMap

void SwitchMap::OnCreate() {
    currMap = EarthMap;
    mapToSwitch = SpaceMap;
}

void SwitchMap::MapSwitcher() { StartRoutine(Switching(), "Switching"); }

engine::Routine SwitchMap::Switching() {
    if (animator) animator->SetTrigger("ShowUp");
    co_yield engine::WaitForSeconds{kCover};
    if (animator) animator->SetTrigger("FadeOut");
    co_yield engine::WaitForSeconds{kClear};
    StartSwitching();
}

void SwitchMap::StartSwitching() {
    if (!currMap || !mapToSwitch) return;
    const engine::Vector3 a = currMap->position();
    currMap->SetPosition(mapToSwitch->position());
    mapToSwitch->SetPosition(a);
    // The references trade roles along with the positions, so currMap keeps naming the picture in
    // view.
    std::swap(currMap, mapToSwitch);
}
