#pragma once
// The level chooser screen's two components. MapStart clears the chosen point when the chooser
// opens, fades the chooser in (2 s) and sends the back key (Escape) to "MainMenu". SwitchMap swaps
// the Earth picture and the space picture behind a cloud overlay: "ShowUp", 0.5 s, "FadeOut",
// 1.7 s, then the two pictures exchange places; a second switch started meanwhile swaps again.
//
//   auto& start = screen.AddComponent<GameMap::MapStart>();
//   start.mapGroup = &group;
//   auto& pictures = screen.AddComponent<SwitchMap>();
//   pictures.EarthMap = &earth; pictures.SpaceMap = &space; pictures.animator = &overlay;
//
// Seconds of scaled time. Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/input/key_code.hpp"

namespace engine {
class Animator;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace GameMap {

class MapStart : public engine::Component {
public:
    static constexpr float kFadeIn = 2.f;
    engine::Ref<engine::CanvasGroup> mapGroup;

    void KeyListener_OnKeyPressed(engine::KeyCode key);
    void OnBegin() override;
    void OnDeactivate() override;

private:
    bool listening_ = false;
};

}  // namespace GameMap

class SwitchMap : public engine::Component {
public:
    static constexpr float kCover = 0.5f;
    static constexpr float kClear = 1.7f;

    engine::Ref<engine::RectTransform> EarthMap;
    engine::Ref<engine::RectTransform> SpaceMap;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RectTransform> currMap;
    engine::Ref<engine::RectTransform> mapToSwitch;

    void MapSwitcher();
    void StartSwitching();
    void OnCreate() override;

private:
    engine::Routine Switching();
};
