#pragma once
// Zorv::HiddenInformation: the way into the hidden developer panel for testers. Six taps on an
// object that carries it, within 8 s of game time from the first, leave the current scene for an
// empty panel scene "HiddenInfo" and ask for the access code; the right code opens the panel
// (HiddenWindow, hidden_window.hpp), "Cancel" loads the scene that was left, directly. Inside the
// editor platform the code is not asked (release builds refuse that platform).
//
//   title.AddComponent<Zorv::HiddenInformation>();   // taps through the UI or on its collider
//
// The code is the project setting developer_panel_code (default "4729"); it is never logged or
// shown. A wrong code is ignored silently. Taps are ignored while a scene transition runs (leaving
// the scene then would unload the scene the transition is loading) and while `active` is off.
// A success is one-shot per window: an Enter that also ends the field's editing opens one panel.
//
// Units: seconds of scaled game time. State: none beyond each component and window.
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_data.hpp"
#include "framework/ui/canvas_constructor.hpp"

namespace engine {
class InputField;
}

namespace Zorv {

class HiddenInformation : public engine::Component, public engine::IPointerClickHandler {
public:
    class AccessWindow;
    class HiddenWindow;
    class TestHelper;

    // Raises `click` on every pointer click on its object, for scenes that want one.
    class PointerClickHandler : public engine::Component, public engine::IPointerClickHandler {
    public:
        engine::Event<> click;
        PointerClickHandler& OnClick(const engine::Delegate<void()>& action);
        void OnPointerClick(engine::PointerEventData& eventData) override;
    };

    static constexpr const char* sceneName = "HiddenInfo";
    static constexpr int required_clicks = 5;
    static constexpr float kSeriesSeconds = 8.f;  // a series must end this soon after its first tap
    // The access code of this build (the project setting).
    static std::string passValue();

    bool active = true;
    int clicksInRow = 0;

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPressed() override;
    void ClearCountClicks();

    // Leaves the active scene for the panel scene and asks for the code (or, in the editor, opens
    // the panel at once).
    static void ShowAccessWindow();
    // Opens the panel window that returns to `backToSceneName`.
    static void ShowWindow(const std::string& backToSceneName);

private:
    void CountTap();
};

// The code prompt: a column of an input field (PIN digits), "Enter" and "Cancel", on a canvas of
// its own. It lives as long as its root object.
class HiddenInformation::AccessWindow : public CanvasConstructor {
public:
    using Callback = std::function<void(const std::string&)>;

    // Builds the window on a new "HiddenInfo" canvas. The window is owned by its root object; the
    // returned reference is valid while that object lives.
    static AccessWindow& Create(const std::string& password, Callback OnSuccses, const std::string& succsesArg,
                                bool destroyWindowOnSuccses);

    engine::Event<const std::string&> OnSuccses;
    engine::Ref<engine::InputField> passwordInput;
    std::string targetValue;
    bool destroyWindowOnSuccses = true;
    std::string succsesArg;

    void CheckValidPassword();
    void CheckValidPassword(const std::string& content);
    // Destroys the window's whole canvas.
    void DestroyWindow();
    // "Cancel": restarts the interstitial interval and loads the scene that was left, directly.
    void LoadFirstScene();

    AccessWindow(const std::string& password, Callback OnSuccses, const std::string& succsesArg,
                 bool destroyWindowOnSuccses, engine::RectTransform& canvasRect);

private:
    bool succeeded_ = false;
};

}  // namespace Zorv
