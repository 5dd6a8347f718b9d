#pragma once
// Zorv::WarningPanel: the framework's message box on the service canvas, an agent whose view is the
// resource template "WarningPanel" (warning_panel_view.hpp, registered by RegisterMessageTemplates).
// A panel has a title, a text, an optional picture, an optional check box with its label, a
// progress indicator that can run endlessly, accept and cancel buttons, and a dimmed background that
// reacts to a tap. Every Show makes a new panel; `agent` is the newest one (or the one the ordered
// views stack last showed again), empty once it is closed.
//
//   Zorv::WarningPanel::Show(false).SetTitle("Update").SetMessage("A new version is out")
//       .OnAccept([] { OpenStore(); }).OnCancel(nullptr);
//   Zorv::WarningPanel::ShowPleaseWait();                 // localized text, endless progress
//   Zorv::WarningPanel::ShowNoConnection();               // the blinking "Nointernet" picture
//   panel.HideMessage(1.5f);                              // closes itself 1.5 real seconds later
//
// Setters activate the part they fill and return the panel; parts nobody sets keep the template's
// state (hidden). Without the template a bare, invisible panel stands in (is_empty_template): its
// setters do nothing, HideMessage removes it at once, so callers never test for the template.
// Closing plays the "Hide" animation and removes the panel 0.5 real seconds later; a closing panel
// ignores the ordered views stack, so it never comes back as the agent.
// Units: seconds of unscaled (real) time for the close delay; fill amounts 0..1.
// Main thread only. State: `agent` (per AgentObject).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/sprite.hpp"
#include "engine/routine/enumerator.hpp"
#include "engine/ui/event_data.hpp"
#include "framework/localization/languages.hpp"
#include "framework/services/agent_object.hpp"
#include "framework/views/ordered_view.hpp"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace Zorv {

class WarningPanel : public AgentObject<WarningPanel>, public IOrderedView, public engine::IPointerClickHandler {
public:
    // The endless progress: the fill runs 0 -> 1 -> 0 over two real seconds, and the indicator
    // mirrors once each time the fill reaches an end, so the ring seems to chase its own tail.
    class EndlessIndicatorAction : public engine::IEnumerator {
    public:
        explicit EndlessIndicatorAction(engine::Image& fillImage);

        bool MoveNext() override;
        engine::Yield Current() const override { return engine::Yield::NextFrame(); }
        void Reset() override { lastEnd_ = 0; }

        engine::Ref<engine::Image> fillImage;

    private:
        int lastEnd_ = 0;  // the end last mirrored at: -1 empty, +1 full, 0 none yet
    };

    static inline constexpr const char* kTemplatePath = "WarningPanel";
    static inline constexpr const char* kTryLaterRussian =
        "Ой, что-то сломалось. Пожалуйста, повторите попытку позже.";
    static inline constexpr const char* kTryLaterEnglish = "Oh, something broken. Please try again later.";
    // Seconds of real time between the "Hide" trigger and the removal of the panel.
    static constexpr float kCloseAnimationTime = 0.5f;

    // --- opening ---
    // A new panel on the service canvas: beneath every service view (and the fade), or on top of
    // them when layer_above_fade. Beneath the fade it joins the ordered views stack (on top) when
    // isOrderedView.
    static WarningPanel& Show(bool layer_above_fade, bool isOrderedView = true);
    static WarningPanel& Show(const std::string& message, bool layer_above_fade, bool isOrderedView = true);
    // Without it a quoted message would pick Show(bool, bool): a pointer converts to bool first.
    static WarningPanel& Show(const char* message, bool layer_above_fade, bool isOrderedView = true) {
        return Show(std::string(message ? message : ""), layer_above_fade, isOrderedView);
    }
    static WarningPanel& ShowNoConnection(bool layer_above_fade = true, bool isOrderedView = true);
    // The please-wait text in the current language, endless progress, closed by a background tap.
    static WarningPanel& ShowPleaseWait(bool layer_above_fade = true, bool externalLink = true);
    // The shown panel unchanged when there is one; otherwise a new one with the try-later text.
    static WarningPanel& ShowWarningTryLater(bool layer_above_fade = true, bool isOrderedView = true);
    [[deprecated("use HideMessage on the panel")]] static void Hide();
    static bool IsShown() { return static_cast<bool>(agent); }
    // The please-wait text for a language ("Please wait" for those without their own).
    static std::string PleaseWaitText(Languages::Language language);
    // The update form: "Update is available!" / "Please update!" (Russian texts in Russian), above
    // the fade and in the ordered views; its accept button runs OnAcceptUpdate and keeps it open.
    static WarningPanel& ShowUpdateApplication();
    // On Android opens the app's store page and leaves the panel open; elsewhere closes the panel.
    void OnAcceptUpdate();

    // --- filling (each returns the panel) ---
    WarningPanel& SetTitle(const std::string& text);
    WarningPanel& SetMessage(const std::string& text);
    // An empty message hides the check box. The new state is set without telling anyone; every
    // earlier listener is dropped, then on_toggle (when given) hears later changes.
    WarningPanel& SetToggle(const std::string& toggle_message, std::function<void(bool)> on_toggle = nullptr,
                            bool def_value = true);
    // False on a bare panel.
    bool TryGetToggleValue(bool& value) const;
    // A tap on the picture counts as a tap on accept.
    WarningPanel& SetImage(std::shared_ptr<engine::Sprite> sprite, bool isBlinking = false);
    // The button shows; the callback (when given) runs on a tap, and with the close flag the tap
    // also closes the panel.
    WarningPanel& OnAccept(std::function<void()> on_accept, bool close_on_accept = true);
    WarningPanel& OnCancel(std::function<void()> on_cancel, bool cloase_on_cancel = true);
    // What a tap on the dimmed background does: the earlier actions stay, on_fade_click is added, and
    // closing is added (once) or taken away by close_on_click. Works on a bare panel too.
    WarningPanel& OnFadeClick(std::function<void()> on_fade_click, bool close_on_click);
    WarningPanel& SetEndlessProgress(bool with_rotation = true);
    // Stops the endless progress and shows a fill of `percent` (0..1).
    WarningPanel& SetProgress(float percent);
    WarningPanel& HideProgressIndicator();

    // --- closing ---
    // Closes the panel after `delay` real seconds (0: on the second frame).
    WarningPanel& HideMessage(float delay);
    void HideMessage();

    // --- template references (set by the template builder; Refs re-point in copies) ---
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> tigle_text;
    engine::Ref<engine::Text> warning_text;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> toggle_text;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> process_indicator;
    engine::Ref<engine::Button> accept_button;
    engine::Ref<engine::Button> cancel_button;

    bool is_empty_template = false;
    bool endless_process_enabled = false;
    float close_delay = -20.f;  // real seconds until closing; below -10: off
    bool disposed = false;

    // How many actions a background tap runs now (closing included).
    int FadeClickCount() const { return static_cast<int>(click_on_fade.size()); }

    void OnVisibilityChanged(bool visible) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    WarningPanel() = default;
    WarningPanel(const WarningPanel& other) = default;

    void OnCreate() override;
    void Tick() override;
    void OnTeardown() override;

private:
    struct FadeAction {
        std::function<void()> action;
        bool closes = false;  // the HideMessage entry
    };

    void StopEndlessProgress();
    void StartEndlessRoutine();
    void StartBlinking();
    void FireTrigger(const char* trigger);
    void AddCloseOnClick(engine::Button& button, bool& added);

    std::vector<FadeAction> click_on_fade;
    bool acceptCloses_ = false;
    bool cancelCloses_ = false;
    bool imageClickBound_ = false;
    bool blinking_ = false;
    // The indicator's pose in the template, restored when the endless progress stops.
    engine::Vector3 indicatorScale_{1.f, 1.f, 1.f};
    bool indicatorPoseKept_ = false;
};

}  // namespace Zorv
