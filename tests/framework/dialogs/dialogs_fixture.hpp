#pragma once
// A 400 x 200 screen with an overlay canvas at 1:1 (canvas units are screen pixels, the centre is
// (200, 100)) and a dialog built the way scenes build theirs: the dialog component on a root above
// a full-screen blocker and a 200 x 100 panel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/app_events/key_listener.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/dialogs/dialogue_panel.hpp"

namespace dialogs_test {

inline constexpr engine::Vector2 kCentre{200.f, 100.f};
inline constexpr engine::Vector2 kBeside{20.f, 20.f};  // on the blocker, off the panel

class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() {
        engine::Screen::SetSize(400, 200);
        canvas = &engine::Canvas::Create("Canvas");
        engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    }
    ~DialogFixture() override {
        Zorv::PauseManager::ResetForTests();
        Zorv::KeyListener::ResetForTests();
        engine::Time::SetTimeScale(1.f);
    }

    // The dialog's root stays inactive while the component is wired, as in a scene build.
    template <class T = Zorv::DialoguePanel>
    T& Dialog(const char* name = "Dialog", bool activate = true) {
        auto& root = engine::RectTransform::Create(name, &canvas->rectTransform());
        root.StretchToParent();
        root.gameObject().SetActive(false);
        auto& blocker = engine::RectTransform::Create("Blocker", &root);
        blocker.StretchToParent();
        blocker.gameObject().AddComponent<engine::Image>().color = engine::Color(0.f, 0.f, 0.f, 0.5f);
        auto& panel = engine::RectTransform::Create("Panel", &root);
        panel.SetSizeDelta({200.f, 100.f});
        panel.gameObject().AddComponent<engine::Image>();
        T& dialog = root.gameObject().AddComponent<T>();
        dialog.pannel = &panel;
        dialog.blocker = &blocker.gameObject();
        if (activate) root.gameObject().SetActive(true);
        return dialog;
    }

    static bool Shown(const Zorv::DialoguePanel& d) { return d.pannel && d.pannel->gameObject().activeSelf(); }
    static float Scale(const Zorv::DialoguePanel& d) { return d.pannel->localScale().x; }
    void Seconds(float s) { h.Step(static_cast<int>(std::lround(s * 60.f))); }

    engine::testing::Harness h;
    engine::Canvas* canvas = nullptr;
};

}  // namespace dialogs_test
