#pragma once
// MapButtonToMenu: the map's back button (a house): a click switches to "MainMenu" with the
// settings' fade. It needs a UI button on its own object.
#include "engine/core/component.hpp"

class MapButtonToMenu : public engine::Component {
public:
    void OnCreate() override;
};
