#pragma once
// A headless run with the map's decoration templates registered and every static the decorations
// keep reset before and after: the components are built in the zero scene by each test, or the
// whole "DecorDemo" / "GameMap" scene is opened.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "map/decor/map_cars.hpp"
#include "map/decor/map_decor_content.hpp"
#include "map/decor/map_meteors.hpp"
#include "map/decor/map_rotatables.hpp"
#include "map/decor/map_view_switch.hpp"
#include "map/decor/map_wanderers.hpp"
#include "map/game_map_scene.hpp"

namespace decor_test {

inline void ResetDecorStatics() {
    Varnok::Map::MapMeteorObj::ResetForTests();
    Varnok::Map::MapCar::ResetForTests();
    Varnok::Map::MapClouds::instance = nullptr;
    Varnok::Map::MapButtonSwitch::instance = nullptr;
    GameMap::SetDecorationsBuilder(nullptr);
    engine::Templates::Clear();
    engine::Screen::ResetForTests();
}

inline constexpr float kFrame = 1.f / 60.f;

class DecorTest : public ::testing::Test {
protected:
    DecorTest() {
        ResetDecorStatics();
        GameMap::RegisterMapDecorTemplates();
        h.Start("InitScene");
    }
    ~DecorTest() override { ResetDecorStatics(); }

    static engine::GameObject& At(const std::string& name, engine::Vector3 p, engine::Transform* parent = nullptr) {
        engine::GameObject& go = engine::GameObject::Create(name, parent);
        go.transform().SetPosition(p);
        return go;
    }
    int Errors(const std::string& part) const {
        int n = 0;
        for (const auto& log : h.logs()) n += log.level == engine::LogLevel::Error && log.text.find(part) != std::string::npos;
        return n;
    }

    engine::testing::Harness h;
};

}  // namespace decor_test
