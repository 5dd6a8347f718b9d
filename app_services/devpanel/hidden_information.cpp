/*
 * Counts taps and, after enough of them in one time span, swaps the current scene for a newly
 * created panel scene. Outside the editor AccessWindow then asks for the panel code and calls
 * ShowWindow on a match; the editor goes to ShowWindow directly. The name of the scene that was
 * left is passed along, since the panel receives it and Cancel loads it. A full fade and the
 * loading UI cover the swap.
 */
#include "app_services/devpanel/hidden_information.hpp"

#include <memory>
#include <utility>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/ads/base_banner_lifecycle.hpp"
#include "app_services/devpanel/hidden_window.hpp"
#include "app_services/devpanel/window_owner.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv {
namespace {

constexpr engine::Color kPanelSceneColor{140.f / 255.f, 57.f / 255.f, 57.f / 255.f, 1.f};

void OverrideBanner(std::optional<bool> visible) {
    // Without a small banner lifecycle the call does nothing.
    if (const auto& lifecycle = AdsManager::smallBannerLifecycle()) {
        lifecycle->OverrideSettings(visible, ADS::AdPosition::Undefined);
    }
}

}  // namespace

std::string HiddenInformation::passValue() { return ZorvSettings::settings().developer_panel_code; }

HiddenInformation::PointerClickHandler& HiddenInformation::PointerClickHandler::OnClick(
    const engine::Delegate<void()>& action) {
    click += action;
    return *this;
}

void HiddenInformation::PointerClickHandler::OnPointerClick(engine::PointerEventData&) { click.Invoke(); }

void HiddenInformation::OnPointerClick(engine::PointerEventData&) { CountTap(); }

void HiddenInformation::OnPressed() { CountTap(); }

void HiddenInformation::ClearCountClicks() { clicksInRow = 0; }

void HiddenInformation::CountTap() {
    if (!active) return;
    // Leaving the scene now would unload the scene a running transition is loading.
    if (SceneManagement::SceneLoaderBase::IsLoadingLevel()) return;
    // The timer starts with the first tap and later taps do not extend it, so the whole series has
    // to fit into kSeriesSeconds.
    if (clicksInRow == 0) Invoke("ClearCountClicks", kSeriesSeconds, [this] { ClearCountClicks(); });
    ++clicksInRow;
    // The count must exceed the limit: if required_clicks were 5, the sixth tap would open the
    // window.
    if (clicksInRow > required_clicks) {
        // Drops the pending clear, which could otherwise wipe the count of a series begun after
        // this one.
        CancelInvoke();
        clicksInRow = 0;
        ShowAccessWindow();
    }
}

void HiddenInformation::ShowAccessWindow() {
    // The panel scene is created before the old one is unloaded, so there is a scene left to make
    // active.
    engine::Scene panelScene = engine::SceneManager::CreateScene(sceneName);
    ServiceFade::FadeScreen(1.f, 0.f);
    ServiceFade::ShowLoadingUI();

    // Read before the unload and the switch below, after which the active scene is the panel and
    // the way back could no longer be asked for.
    const std::string leftScene = engine::SceneManager::GetActiveScene().name();
    engine::SceneManager::UnloadScene(leftScene);
    engine::SceneManager::SetActiveScene(panelScene);

    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    // A newly created scene has no objects, so the panel gets its own listener and a camera that
    // clears the screen.
    cameraObject.AddComponent<engine::AudioListener>();
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = kPanelSceneColor;

    if (engine::Application::isEditor()) {
        // The editor asks for no code. ShowWindow lifts the fade itself, so only the loading UI is
        // taken down here.
        ServiceFade::HideLoadingUI();
        ShowWindow(leftScene);
        return;
    }
    // The callback captures nothing, so it does not depend on this component, which may have gone
    // with the scene just unloaded.
    AccessWindow::Create(passValue(), [](const std::string& back) { ShowWindow(back); }, leftScene, true);
    OverrideBanner(false);
    ServiceFade::HideLoadingUI();
    ServiceFade::FadeScreen(0.f, 0.5f);
}

void HiddenInformation::ShowWindow(const std::string& backToSceneName) {
    engine::RectTransform& canvasRect = HiddenWindow::CreateCanvas();
    HiddenWindow::Create(backToSceneName, canvasRect);
    // Replaces the false that was set for the code prompt; in the editor no such override was
    // made.
    OverrideBanner(std::nullopt);
    ServiceFade::FadeScreen(0.f, 0.5f);
}

HiddenInformation::AccessWindow& HiddenInformation::AccessWindow::Create(const std::string& password,
                                                                         Callback OnSuccses,
                                                                         const std::string& succsesArg,
                                                                         bool destroyWindowOnSuccses) {
    engine::RectTransform& canvasRect = HiddenWindow::CreateCanvas();
    return WindowOwner::Own<AccessWindow>(password, std::move(OnSuccses), succsesArg, destroyWindowOnSuccses,
                                          canvasRect);
}

HiddenInformation::AccessWindow::AccessWindow(const std::string& password, Callback onSuccses,
                                              const std::string& arg, bool destroyOnSuccses,
                                              engine::RectTransform& canvasRect)
    : CanvasConstructor("AccessWindow", canvasRect),
      targetValue(password),
      destroyWindowOnSuccses(destroyOnSuccses),
      succsesArg(arg) {
    engine::GameObject* root = baseObject.get();
    // An empty callback adds no listener, and CheckValidPassword then returns even for the right
    // code.
    if (onSuccses) OnSuccses += engine::Delegate<void(const std::string&)>::Bound(root, std::move(onSuccses));
    // The window stretches between 20 and 80 percent of the canvas on both axes.
    baseTran->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    auto& column = root->AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 10.f;
    column.childControlWidth = column.childControlHeight = true;

    engine::InputField& field = AddInputField(*baseTran);
    field.contentType = engine::InputContentType::Pin;
    passwordInput = &field;
    // Ending the edit submits the text by itself, so the Enter button can lead to a second check
    // of the same code.
    field.onEndEdit += engine::Delegate<void(std::string)>::Bound(
        root, [this](std::string content) { CheckValidPassword(content); });
    AddButton(*baseTran, "Enter", engine::Delegate<void()>::Bound(root, [this] { CheckValidPassword(); }));
    AddButton(*baseTran, "Cancel", engine::Delegate<void()>::Bound(root, [this] { LoadFirstScene(); }));
}

void HiddenInformation::AccessWindow::CheckValidPassword() {
    CheckValidPassword(passwordInput ? passwordInput->text() : std::string());
}

void HiddenInformation::AccessWindow::CheckValidPassword(const std::string& content) {
    // A wrong code changes nothing and leaves the window open for another try.
    if (succeeded_ || !OnSuccses || content != targetValue) return;
    // Set before the callback runs, so a repeated submission of the right code cannot open the
    // panel twice.
    succeeded_ = true;
    if (destroyWindowOnSuccses) DestroyWindow();
    OnSuccses.Invoke(succsesArg);
}

void HiddenInformation::AccessWindow::DestroyWindow() {
    if (!baseTran) return;
    // Create makes a canvas for each window, so the parent is destroyed; removing the window's own
    // object alone would leave that canvas behind.
    if (engine::Transform* canvas = baseTran->parent()) engine::Destroy(canvas->gameObject());
}

void HiddenInformation::AccessWindow::LoadFirstScene() {
    AdsManager::ResetLastInterstitialTime();
    // Despite the method's name, this loads the scene given as the success argument, which
    // ShowAccessWindow sets to the scene that was left.
    engine::SceneManager::LoadScene(succsesArg);
}

}  // namespace Zorv
