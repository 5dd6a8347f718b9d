#pragma once
// Shared set-up of the developer panel tests: the ad tests' fixture (phone platform, fresh test
// network, statics forgotten) started in "Game", whose title carries the tap component, a 1280 x 720
// screen, the fade screen and the service container (with its event system), and helpers to tap the
// title and to find the panel's controls.
#include <gtest/gtest.h>

#include <string>

#include "app_services/devpanel/hidden_information.hpp"
#include "app_services/devpanel/hidden_window.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/fade/service_fade_screen.hpp"
#include "framework/services/service_container.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace devpanel_test {

inline constexpr engine::Vector2 kTitle{640.f, 560.f};  // screen point on the title

inline void BuildGame(engine::Scene) {
    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler().referenceResolution = {1280.f, 720.f};
    auto& title = engine::RectTransform::Create("Title", &canvas.rectTransform());
    title.SetSizeDelta({600.f, 160.f});
    title.SetAnchoredPosition({0.f, 200.f});
    title.gameObject().AddComponent<engine::Image>();
    title.gameObject().AddComponent<Zorv::HiddenInformation>();
}

class DevPanelTest : public ads_test::AdsTest {
public:
    DevPanelTest() { startScene = "Game"; }
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        Zorv::RegisterFadeTemplates();
        engine::SceneManager::RegisterScene("Game", BuildGame);
        ads_test::AdsTest::SetUp();
        Zorv::ServiceContainer::ContainerObject();
        h.Step(1);
    }
    void TearDown() override {
        Zorv::ZorvSettings::isUnlockedProgress = false;
        engine::Time::SetTimeScale(1.f);
        ads_test::AdsTest::TearDown();
        engine::Screen::ResetForTests();
    }

    void TapTitle(int times) {
        for (int i = 0; i < times; ++i) h.Tap(kTitle);
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name(); }

    static engine::GameObject* Named(const std::string& name) {
        for (auto* t : engine::FindObjectsOfType<engine::Transform>()) {
            if (t->gameObject().name == name) return &t->gameObject();
        }
        return nullptr;
    }
    // The button or toggle whose label reads `label`.
    template <class Control>
    static Control* ControlLabelled(const std::string& label) {
        for (auto* text : engine::FindObjectsOfType<engine::Text>()) {
            if (text->text != label) continue;
            if (auto* control = text->gameObject().template GetComponentInParent<Control>()) return control;
        }
        return nullptr;
    }
    static int PanelCount() {
        int n = 0;
        for (auto* t : engine::FindObjectsOfType<engine::Transform>()) {
            if (t->gameObject().name == Zorv::HiddenInformation::sceneName && t->parent()) ++n;
        }
        return n;
    }
    static engine::InputField* CodeField() {
        auto fields = engine::FindObjectsOfType<engine::InputField>();
        return fields.empty() ? nullptr : fields.front();
    }
    // Screen point at the centre of a UI object.
    static engine::Vector2 CentreOf(const engine::Component& c) {
        const auto corners = static_cast<const engine::RectTransform&>(c.transform()).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
    }
};

}  // namespace devpanel_test
