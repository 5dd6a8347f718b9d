// The way into the developer panel: the tap series, the code prompt and its outcomes.
#include <gtest/gtest.h>

#include "demos/placeholder_menu.hpp"
#include "map/main_menu_scene.hpp"
#include "engine/core/time.hpp"
#include "tests/app_services/devpanel/devpanel_fixture.hpp"

namespace {

using devpanel_test::DevPanelTest;
using Zorv::HiddenInformation;

class AccessTest : public DevPanelTest {};

// The first five taps are too old when the sixth comes, so that tap starts a new series. If they
// still counted, the prompt would open one step too early, which the check for "Game" would catch.
TEST_F(AccessTest, SixTapsWithinEightSecondsOpenTheCodePrompt) {
    TapTitle(5);
    h.RunFor(8.1f);  // the series runs out
    TapTitle(1);
    EXPECT_EQ(ActiveScene(), "Game");
    TapTitle(5);  // with the one before: six within 8 s
    // The scene change takes effect on the next frame, so nothing can be checked right after the
    // last tap.
    h.Step(1);
    EXPECT_EQ(ActiveScene(), HiddenInformation::sceneName);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Game").isLoaded());
    ASSERT_NE(Named("AccessWindow"), nullptr);
    EXPECT_NE(CodeField(), nullptr);
    EXPECT_EQ(CodeField()->contentType, engine::InputContentType::Pin);
    EXPECT_NE(ControlLabelled<engine::Button>("Enter"), nullptr);
    EXPECT_NE(ControlLabelled<engine::Button>("Cancel"), nullptr);
    auto* camera = Named("Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(PanelCount(), 0);
}

// Both conditions must block the whole gesture, so each half sends six taps, enough to open the
// prompt otherwise.
TEST_F(AccessTest, TapsAreIgnoredWhileInactiveOrDuringATransition) {
    engine::GameObject::Find("Title")->GetComponent<HiddenInformation>()->active = false;
    TapTitle(6);
    h.Step(1);
    EXPECT_EQ(ActiveScene(), "Game");

    engine::GameObject::Find("Title")->GetComponent<HiddenInformation>()->active = true;
    Zorv::SceneManagement::SceneLoaderBase::SwitchToScene("Other", 1.f);
    ASSERT_TRUE(Zorv::SceneManagement::SceneLoaderBase::IsLoadingLevel());
    TapTitle(3);
    // Taps during a transition are not even counted. Otherwise they could add up with later ones
    // and open the prompt once the new scene is there.
    EXPECT_EQ(engine::GameObject::Find("Title")->GetComponent<HiddenInformation>()->clicksInRow, 0);
    TapTitle(3);
    EXPECT_EQ(Named("AccessWindow"), nullptr);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(ActiveScene(), "Other");
    EXPECT_EQ(engine::SceneManager::GetSceneByName(HiddenInformation::sceneName).isLoaded(), false);
}

TEST_F(AccessTest, AWrongCodeChangesNothingAndLettersCannotBeTyped) {
    TapTitle(6);
    h.Step(1);
    engine::InputField* field = CodeField();
    ASSERT_NE(field, nullptr);
    // Text set from code passes the same filter as typed text: the Pin content type keeps "12" and
    // drops the letters.
    field->SetText("12ab");
    EXPECT_EQ(field->text(), "12");
    field->SetText("1111");
    ControlLabelled<engine::Button>("Enter")->Press();
    // A few frames pass so that a delayed opening would show. The window and the typed text stay,
    // and the user can correct the code.
    h.Step(3);
    EXPECT_NE(Named("AccessWindow"), nullptr);
    EXPECT_EQ(field->text(), "1111");
    EXPECT_EQ(PanelCount(), 0);
}

TEST_F(AccessTest, EndingTheEditWithTheRightCodeOpensThePanel) {
    TapTitle(6);
    h.Step(1);
    engine::InputField* field = CodeField();
    // Only a field that is being edited can end its edit, so it is activated first. Ending the
    // edit submits the code without any button.
    field->ActivateInputField();
    field->SetText("4729");
    field->DeactivateInputField();
    h.Step(1);
    EXPECT_EQ(Named("AccessWindow"), nullptr);  // its canvas went
    EXPECT_EQ(PanelCount(), 1);
    // The code must not leak into the log, so every line written so far is searched for it.
    for (const auto& log : h.logs()) EXPECT_EQ(log.text.find("4729"), std::string::npos) << log.text;
}

// The button and the end of the edit both submit the code, but only one panel may open. The panel
// sets the ad interval to 0 while it is open and puts the earlier value back on closing. A second
// opening would find 0 and take it for the value to restore, and the 30 would be lost.
TEST_F(AccessTest, AnEnterThatAlsoEndsTheEditOpensOnePanelAndTheIntervalIsTheRealOne) {
    network->SetInterstitialIntervalSeconds(30.f);
    TapTitle(6);
    h.Step(1);
    engine::InputField* field = CodeField();
    field->ActivateInputField();
    field->SetText("4729");
    // In one frame "Enter" is pressed and the field's editing ends (the press takes the focus).
    ControlLabelled<engine::Button>("Enter")->Press();
    field->DeactivateInputField();
    h.Step(4);
    EXPECT_EQ(PanelCount(), 1);
    EXPECT_EQ(network->interstitialIntervalSeconds(), 0.f);
    ControlLabelled<engine::Button>("Close")->Press();
    EXPECT_EQ(network->interstitialIntervalSeconds(), 30.f);
    h.Step(2);
    EXPECT_EQ(ActiveScene(), "Game");
}

// Returning does not use the timed transition: after two frames the old scene is active and no
// loading is under way. The title is there again, so the gesture can be repeated.
TEST_F(AccessTest, CancelLoadsTheSceneThatWasLeftDirectly) {
    TapTitle(6);
    h.Step(1);
    ControlLabelled<engine::Button>("Cancel")->Press();
    h.Step(2);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(Zorv::SceneManagement::SceneLoaderBase::IsLoadingLevel());
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(HiddenInformation::sceneName).isLoaded());
    EXPECT_NE(engine::GameObject::Find("Title"), nullptr);
}

TEST_F(AccessTest, TheCodeIsTheProjectSetting) {
    Zorv::ZorvSettingsData data;
    data.developer_panel_code = "1357";
    Zorv::ZorvSettings::SetForTests(data);
    EXPECT_EQ(HiddenInformation::passValue(), "1357");
    TapTitle(6);
    h.Step(1);
    // The code that opens the panel in the other tests is refused here, which shows that the
    // setting replaces it and is not accepted beside it.
    CodeField()->SetText("4729");
    ControlLabelled<engine::Button>("Enter")->Press();
    h.Step(1);
    EXPECT_EQ(PanelCount(), 0);
    CodeField()->SetText("1357");
    ControlLabelled<engine::Button>("Enter")->Press();
    h.Step(1);
    EXPECT_EQ(PanelCount(), 1);
    // The settings are shared by the whole process, so the changed code is removed before the next
    // test.
    Zorv::ZorvSettings::ResetForTests();
}

TEST_F(AccessTest, InTheEditorThePanelOpensWithoutACode) {
    ASSERT_TRUE(engine::Application::SetPlatform(engine::RuntimePlatform::Editor));
    TapTitle(6);
    h.Step(1);
    EXPECT_EQ(Named("AccessWindow"), nullptr);
    EXPECT_EQ(PanelCount(), 1);
}

// The build flag is set before the platform is requested, since it decides whether the request is
// accepted. The platform stays as it was, and the shortcut without a code is closed.
TEST_F(AccessTest, AReleaseBuildRefusesTheEditorSoTheCodeIsAsked) {
    engine::Application::SetDebugBuildForTests(false);
    EXPECT_FALSE(engine::Application::SetPlatform(engine::RuntimePlatform::Editor));
    TapTitle(6);
    h.Step(1);
    EXPECT_NE(Named("AccessWindow"), nullptr);
    EXPECT_EQ(PanelCount(), 0);
}

TEST_F(AccessTest, PointerClickHandlerRaisesItsClick) {
    auto& canvas = engine::Canvas::Create("Other canvas");
    auto& box = engine::RectTransform::Create("Box", &canvas.rectTransform());
    // The box gets a size but no position, so the tap relies on its default place lying under
    // (640, 360).
    box.SetSizeDelta({100.f, 100.f});
    box.gameObject().AddComponent<engine::Image>();
    int clicks = 0;
    box.gameObject().AddComponent<HiddenInformation::PointerClickHandler>().OnClick(
        engine::Delegate<void()>::Lambda([&clicks] { ++clicks; }));
    h.Tap({640.f, 360.f});
    EXPECT_EQ(clicks, 1);
}

// Presses that reach the object directly go through the same counter as taps on the title, so the
// sixth opens the prompt in the same way.
TEST_F(AccessTest, TapsOnTheObjectsColliderCountToo) {
    auto* carrier = engine::GameObject::Find("Title")->GetComponent<HiddenInformation>();
    for (int i = 0; i < 5; ++i) carrier->OnPressed();
    EXPECT_EQ(carrier->clicksInRow, 5);
    // This is the last use of the pointer. The next frame unloads the scene that owns the object.
    carrier->OnPressed();
    h.Step(1);
    EXPECT_EQ(ActiveScene(), HiddenInformation::sceneName);
}

TEST_F(AccessTest, TheMenuTitlesCarryTheWayIn) {
    Core::RegisterMainMenuScene();
    Zorv::SceneManagement::RegisterPlaceholderScenes();
    for (const char* scene : {"MainMenu", "PlaceholderMenu"}) {
        engine::SceneManager::LoadScene(scene);
        h.RunFor(1.f);  // the fade-in the code prompt started is over
        ASSERT_EQ(ActiveScene(), scene);
        engine::GameObject* title = engine::GameObject::Find("Title");
        ASSERT_NE(title, nullptr) << scene;
        EXPECT_NE(title->GetComponent<HiddenInformation>(), nullptr) << scene;
        // The point is taken before the taps, because the title disappears with its scene and the
        // failure message still needs the position.
        const engine::Vector2 point = CentreOf(title->transform());
        for (int i = 0; i < 6; ++i) h.Tap(point);
        h.Step(1);
        EXPECT_EQ(ActiveScene(), HiddenInformation::sceneName) << scene << " " << point.x << "," << point.y;
        EXPECT_NE(Named("AccessWindow"), nullptr) << scene;
        // Leaving through Cancel also checks the way back: the prompt must return to the menu it
        // came from, whichever of the two that was.
        ControlLabelled<engine::Button>("Cancel")->Press();
        h.Step(2);
        EXPECT_EQ(ActiveScene(), scene);
    }
}

}  // namespace
