#pragma once
// The cloud-covered switch between the map's ground view and its space view. MapDecoration marks
// a group of decorations (and the map levels among its descendants) as one view; MapClouds is the
// cloud bank that covers the screen ("ShowUp", 1.8 s) and clears it ("FadeOut"); MapButtonSwitch
// is the UI button that swaps views: the clouds cover, the camera jumps to the scene object
// "<view>CamPos" ("groundCamPos", "spaceCamPos"), the clouds clear, and the button takes clicks
// again 3.5 s after the click.
//
//   switchButton.SetDecor(Varnok::Map::DecorType::space);
//   switchButton.SetCamPosOnLoad(level);          // the view of the group holding the level
//
// The button is not interactable during a transition, so clicks then do nothing. It moves only
// the camera. Seconds of scaled time. State: the two `instance`s (static). Main thread only.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "map/decor/map_rotatables.hpp"

namespace engine {
class Animator;
class Button;
class GameObject;
class Sprite;
}  // namespace engine

namespace Varnok::Map {

class MapItem;

class MapDecoration : public engine::Component {
public:
    DecorType curDecType = DecorType::ground;
    std::vector<engine::Ref<MapItem>> list_CurMapItems;

    bool CheckIfContains(const MapItem& level) const;
    void OnCreate() override;
};

class MapClouds : public engine::Component {
public:
    static inline engine::Ref<MapClouds> instance;
    engine::Ref<engine::Animator> animator;

    void SetShowUp();
    void SetFadeOut();
    void OnCreate() override;
};

class MapButtonSwitch : public engine::Component {
public:
    static constexpr float kCoverTime = 1.8f;  // seconds until the clouds cover the screen
    static constexpr float kClearTime = 1.7f;  // seconds from the camera's jump to the button's return

    static inline engine::Ref<MapButtonSwitch> instance;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> imageRaw;
    std::shared_ptr<engine::Sprite> sUp;
    std::shared_ptr<engine::Sprite> sDown;
    std::vector<engine::Ref<MapDecoration>> decorations;
    DecorType curDecorType = DecorType::ground;

    void Switch();
    void SetDecor(DecorType view);
    void SetCamPosOnLoad(const MapItem& level);
    void EnableDisableButton(bool enable);

    void OnCreate() override;
    void OnBegin() override;

private:
    engine::Routine Transition(DecorType view);
};

}  // namespace Varnok::Map
