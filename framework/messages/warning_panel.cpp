/*
 * Runs the life of a warning panel: Show makes one and takes it as the agent, chained setters
 * switch on and fill its parts, and HideMessage closes it. The endless progress and the blinking
 * picture are routines on the panel, and flags remember them so they can be restarted when the
 * ordered views stack shows the panel again. Timed closing counts down in Tick and ends in the
 * same HideMessage as the buttons and the background tap. Once `disposed` is set the panel only
 * waits for its removal, and callbacks that may outlive it hold a Ref they test first.
 */
#include "framework/messages/warning_panel.hpp"

#include <cmath>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/messages/warning_panel_view.hpp"
#include "framework/services/delayed_call_handler.hpp"
#include "framework/ui/do_smooth_instruction.hpp"
#include "framework/ui/endless_rotation.hpp"
#include "framework/ui/pointer_click_handler.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace Zorv {

// ---------------------------------------------------------------------------------------------
// Endless indicator

WarningPanel::EndlessIndicatorAction::EndlessIndicatorAction(engine::Image& image) : fillImage(&image) {}

bool WarningPanel::EndlessIndicatorAction::MoveNext() {
    // Ends the routine once the image is gone.
    if (!fillImage) return false;
    const float fill = engine::Mathf::PingPong(engine::Time::unscaledTime(), 1.f);
    fillImage->SetFillAmount(fill);
    // Mirror once on reaching an end, not on every frame spent near it: a frame rate that leaves
    // two frames inside the end zone would otherwise mirror twice and the direction would not change.
    const int end = fill < 0.01f ? -1 : (fill > 0.99f ? 1 : 0);
    // lastEnd_ keeps its value between the ends, so mirrors alternate between full and empty. If a
    // slow frame jumps over the full end, the next empty end equals lastEnd_ and is not mirrored
    // either, which leaves the direction in step with the fill.
    if (end != 0 && end != lastEnd_) {
        engine::Transform& t = fillImage->transform();
        const engine::Vector3 scale = t.localScale();
        // Flips x and sets y and z to 1, so the template's scale is lost here; SetEndlessProgress
        // saves it beforehand and StopEndlessProgress puts it back.
        t.SetLocalScale({-scale.x, 1.f, 1.f});
        lastEnd_ = end;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Opening

WarningPanel& WarningPanel::Show(bool layer_above_fade, bool isOrderedView) {
    // The earlier panel stays on screen until it is closed itself; it is only no longer the agent.
    agent = nullptr;
    if (CheckUIAgent(kTemplatePath, !layer_above_fade) && agent) {
        WarningPanel& panel = *agent;
        // A panel above the fade stays out of the stack, whatever isOrderedView says.
        if (isOrderedView && !layer_above_fade) OrderedViewsManager::AddView(&panel, 0);
        panel.FireTrigger("Show");
        return panel;
    }
    WarningPanel& bare = ServiceContainer::AddComponent<WarningPanelView>();
    bare.is_empty_template = true;
    // The bare panel becomes the agent if adding it did not already make it so; the return below
    // needs a valid agent for callers to chain on.
    if (!agent) agent = &bare;
    return *agent;
}

WarningPanel& WarningPanel::Show(const std::string& message, bool layer_above_fade, bool isOrderedView) {
    return Show(layer_above_fade, isOrderedView).SetMessage(message);
}

WarningPanel& WarningPanel::ShowNoConnection(bool layer_above_fade, bool isOrderedView) {
    return Show(layer_above_fade, isOrderedView).SetImage(engine::SpriteLibrary::Load("Nointernet"), true);
}

std::string WarningPanel::PleaseWaitText(Languages::Language language) {
    using L = Languages::Language;
    switch (language) {
        case L::Arabic: return "ارجوك انتظر";
        case L::Chinese: return "请耐心等待";
        case L::French: return "S'il vous plaît, attendez";
        case L::German: return "Warten Sie mal";
        case L::Italian: return "Attendere prego";
        case L::Polish: return "Proszę czekać";
        case L::Portuguese: return "Por favor aguarde";
        case L::Russian: return "Пожалуйста, подождите";
        case L::Spanish: return "Por favor espera";
        default: return "Please wait";
    }
}

WarningPanel& WarningPanel::ShowPleaseWait(bool layer_above_fade, bool externalLink) {
    const std::string text = PleaseWaitText(LocalizationManager::GetLanguage());
    // externalLink is passed on as isOrderedView, so it has an effect only when layer_above_fade
    // is false. The null callback with the close flag makes closing the one background action.
    return Show(layer_above_fade, externalLink).SetMessage(text).SetEndlessProgress(true).OnFadeClick(nullptr, true);
}

WarningPanel& WarningPanel::ShowWarningTryLater(bool layer_above_fade, bool isOrderedView) {
    // Whatever panel is the agent is returned as it is, even with another message, so repeated
    // failures don't pile up panels.
    if (agent) return *agent;
    const bool russian = LocalizationManager::GetLanguage() == Languages::Language::Russian;
    return Show(russian ? kTryLaterRussian : kTryLaterEnglish, layer_above_fade, isOrderedView);
}

WarningPanel& WarningPanel::ShowUpdateApplication() {
    const bool russian = LocalizationManager::GetLanguage() == Languages::Language::Russian;
    WarningPanel& panel = Show(true, true);
    panel.SetMessage(russian ? "Пожалуйста, обновите игру!" : "Please update!");
    panel.SetTitle(russian ? "Вышло важное обновление!" : "Update is available!");
    engine::Ref<WarningPanel> self(&panel);
    // The close flag is false because OnAcceptUpdate decides for itself whether the panel closes.
    panel.OnAccept(
        [self] {
            if (self) self->OnAcceptUpdate();
        },
        false);
    return panel;
}

void WarningPanel::OnAcceptUpdate() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        engine::OpenUrl(ConstSettings::GetApplicationMarketURL());
    } else {
        HideMessage();
    }
}

void WarningPanel::Hide() {
    if (agent) agent->HideMessage();
}

// ---------------------------------------------------------------------------------------------
// Filling

namespace {
void Activate(engine::Component& part) {
    if (!part.gameObject().activeSelf()) part.gameObject().SetActive(true);
}
}  // namespace

WarningPanel& WarningPanel::SetTitle(const std::string& text) {
    if (is_empty_template || !tigle_text) return *this;
    Activate(*tigle_text);
    tigle_text->text = text;
    return *this;
}

WarningPanel& WarningPanel::SetMessage(const std::string& text) {
    if (is_empty_template || !warning_text) return *this;
    Activate(*warning_text);
    warning_text->text = text;
    return *this;
}

WarningPanel& WarningPanel::SetToggle(const std::string& toggle_message, std::function<void(bool)> on_toggle,
                                      bool def_value) {
    if (is_empty_template || !toggle) return *this;
    // Hiding leaves the old state and listeners in place; they are replaced by the next call with
    // a text.
    if (toggle_message.empty()) {
        toggle->gameObject().SetActive(false);
        return *this;
    }
    Activate(*toggle);
    if (toggle_text) toggle_text->text = toggle_message;
    // Old listeners go first and the new one is added last, so neither hears the default value
    // being set.
    toggle->onValueChanged.Clear();
    toggle->SetIsOnWithoutNotify(def_value);
    if (on_toggle) toggle->onValueChanged += engine::Delegate<void(bool)>::Bound(this, std::move(on_toggle));
    return *this;
}

bool WarningPanel::TryGetToggleValue(bool& value) const {
    // On failure `value` is left untouched. A hidden check box still reports its state.
    if (is_empty_template || !toggle) return false;
    value = toggle->isOn();
    return true;
}

WarningPanel& WarningPanel::SetImage(std::shared_ptr<engine::Sprite> sprite, bool isBlinking) {
    if (is_empty_template || !image) return *this;
    Activate(*image);
    image->sprite = std::move(sprite);
    // The click handler is bound once per panel: with a second binding, changing the picture would
    // make one tap run the accept listeners twice.
    if (!imageClickBound_) {
        auto* handler = image->gameObject().GetComponent<PointerClickHandler>();
        if (!handler) handler = &image->gameObject().AddComponent<PointerClickHandler>();
        engine::Ref<WarningPanel> self(this);
        handler->OnClick(engine::Delegate<void(engine::PointerEventData&)>::Bound(this, [self](engine::PointerEventData&) {
            // Runs the listeners the accept button has at the moment of the tap, including the
            // closing one, so OnAccept may be called before or after SetImage.
            if (self && self->accept_button) self->accept_button->onClick.Invoke();
        }));
        imageClickBound_ = true;
    }
    if (isBlinking) StartBlinking();
    return *this;
}

// Adds the closing listener at most once per button; `added` is the flag that belongs to that
// button. Further OnAccept or OnCancel calls add their callbacks beside it, and a later call with
// the close flag off does not take the closing away.
void WarningPanel::AddCloseOnClick(engine::Button& button, bool& added) {
    if (added) return;
    engine::Ref<WarningPanel> self(this);
    button.onClick += engine::Delegate<void()>::Bound(this, [self] {
        if (self) self->HideMessage();
    });
    added = true;
}

WarningPanel& WarningPanel::OnAccept(std::function<void()> on_accept, bool close_on_accept) {
    if (is_empty_template || !accept_button) return *this;
    Activate(*accept_button);
    if (on_accept) accept_button->onClick += engine::Delegate<void()>::Bound(this, std::move(on_accept));
    if (close_on_accept) AddCloseOnClick(*accept_button, acceptCloses_);
    return *this;
}

WarningPanel& WarningPanel::OnCancel(std::function<void()> on_cancel, bool cloase_on_cancel) {
    if (is_empty_template || !cancel_button) return *this;
    Activate(*cancel_button);
    if (on_cancel) cancel_button->onClick += engine::Delegate<void()>::Bound(this, std::move(on_cancel));
    if (cloase_on_cancel) AddCloseOnClick(*cancel_button, cancelCloses_);
    return *this;
}

WarningPanel& WarningPanel::OnFadeClick(std::function<void()> on_fade_click, bool close_on_click) {
    // The closing entry is taken out and, if wanted, put back at the end, so it stays single and
    // runs after the callbacks. With [A, close], adding B with closing gives [A, B, close];
    // without closing it gives [A, B].
    std::erase_if(click_on_fade, [](const FadeAction& a) { return a.closes; });
    if (on_fade_click) click_on_fade.push_back({std::move(on_fade_click), false});
    if (close_on_click) {
        engine::Ref<WarningPanel> self(this);
        click_on_fade.push_back({[self] {
                                     if (self) self->HideMessage();
                                 },
                                 true});
    }
    return *this;
}

// Kept apart from SetEndlessProgress, which returns early while the flag is set:
// OnVisibilityChanged needs to start the routine again with the flag still on. Each start uses a
// fresh action that has not mirrored yet.
void WarningPanel::StartEndlessRoutine() {
    if (!process_indicator) return;
    StartRoutine(std::make_shared<EndlessIndicatorAction>(*process_indicator), "EndlessIndicator");
}

WarningPanel& WarningPanel::SetEndlessProgress(bool with_rotation) {
    if (is_empty_template || endless_process_enabled || !process_indicator) return *this;
    engine::GameObject& indicator = process_indicator->gameObject();
    Activate(*process_indicator);
    // Saved once, before the routine first mirrors the indicator; saving it again later could
    // store a mirrored scale.
    if (!indicatorPoseKept_) {
        indicatorScale_ = indicator.transform().localScale();
        indicatorPoseKept_ = true;
    }
    // A rotation already present is kept, since a second component would turn the indicator as
    // well.
    if (with_rotation && !indicator.GetComponent<EndlessRotation>()) {
        indicator.AddComponent<EndlessRotation>().SetSpeed({0.f, 0.f, -3.f});
    }
    endless_process_enabled = true;
    StartEndlessRoutine();
    return *this;
}

void WarningPanel::StopEndlessProgress() {
    if (!endless_process_enabled) return;
    if (process_indicator) {
        engine::GameObject& indicator = process_indicator->gameObject();
        // Removed at once rather than later, so it can't turn the indicator after the rotation is
        // reset below. It also lets a later SetEndlessProgress(false) run without rotation.
        if (auto* rotation = indicator.GetComponent<EndlessRotation>()) engine::DestroyImmediate(static_cast<engine::Object*>(rotation));
        // A plain fill after the endless one starts upright and fills the usual way round.
        indicator.transform().SetLocalRotation(engine::Quaternion::identity());
        if (indicatorPoseKept_) indicator.transform().SetLocalScale(indicatorScale_);
    }
    // This stops the picture's blinking along with the fill, so blinking_ is cleared too;
    // otherwise OnVisibilityChanged would start the blink again.
    StopAllRoutines();
    blinking_ = false;
    endless_process_enabled = false;
}

WarningPanel& WarningPanel::SetProgress(float percent) {
    if (is_empty_template) return *this;
    try {
        // Must come before the fill is set: a running endless routine would overwrite the value on
        // its next step.
        StopEndlessProgress();
        if (!process_indicator) return *this;
        Activate(*process_indicator);
        process_indicator->SetFillAmount(percent);
    } catch (const std::exception& e) {
        // The exception is logged and goes no further, so a chain of setters carries on.
        Utils::LogException(e, "Warning Panel progress");
    }
    return *this;
}

WarningPanel& WarningPanel::HideProgressIndicator() {
    if (is_empty_template || !process_indicator) return *this;
    StopEndlessProgress();
    process_indicator->gameObject().SetActive(false);
    return *this;
}

void WarningPanel::StartBlinking() {
    if (!image) return;
    engine::Ref<engine::Image> target = image;
    const float alpha = image->color.a;
    // A fully opaque picture fades towards 0.25, any other towards 1. A blink restarted at alpha
    // 0.4 therefore heads from 0.4 to 1 instead of jumping.
    const float to = alpha == 1.f ? 0.25f : 1.f;
    auto blink = std::make_shared<DoSmoothInstruction>(alpha, to, 1.f, [target](float a) {
        if (target) target->color.a = a;
    });
    // Unscaled time keeps the picture blinking while the game is paused.
    blink->SetUnscaleTime(true).SetLoop(-1, true);
    StartRoutine(blink, "ImageBlinking");
    blinking_ = true;
}

// ---------------------------------------------------------------------------------------------
// Closing

WarningPanel& WarningPanel::HideMessage(float delay) {
    // Only sets the countdown that Tick runs, so a new call replaces the earlier delay. A value of
    // -10 or less switches a pending close off.
    close_delay = delay;
    return *this;
}

// Closes the panel once; `disposed` is set first, so a second tap or the countdown can't start
// another removal. A bare panel has no animation and goes immediately, and only its component is
// destroyed. A real one plays "Hide" and stays alive for kCloseAnimationTime before it leaves the
// stack and its object is destroyed.
void WarningPanel::HideMessage() {
    if (disposed) return;
    disposed = true;
    if (is_empty_template) {
        RemoveView();
        engine::Destroy(static_cast<engine::Object*>(this));
    } else {
        FireTrigger("Hide");
        // The panel may be destroyed by other means during the half second, and the Ref then makes
        // the delayed call do nothing.
        engine::Ref<WarningPanel> self(this);
        DelayedCallHandler::Invoke(
            [self] {
                if (!self) return;
                self->RemoveView();
                AgentObject<WarningPanel>::Destroy(&self->gameObject());
            },
            kCloseAnimationTime, true, true);
    }
    // Checked because a newer Show may have taken over as agent, and closing an older panel must
    // not clear that one. Clearing it now, before the animation ends, makes IsShown false straight
    // away.
    if (agent.get() == this) agent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Hooks

void WarningPanel::OnCreate() { AgentObject<WarningPanel>::OnCreate(); }

void WarningPanel::Tick() {
    if (close_delay <= -10.f) return;
    // The test comes before the subtraction: with a delay of 0 the first Tick sees 0 and lowers it
    // to about -0.016 at 60 frames a second, and the second Tick closes. The value keeps falling
    // after that, but `disposed` turns further calls into no-ops.
    if (close_delay < 0.f) HideMessage();
    close_delay -= engine::Time::unscaledDeltaTime();
}

void WarningPanel::OnTeardown() {
    // Covers a panel destroyed without HideMessage too, so the stack is left with no entry for a
    // dead view.
    OrderedViewsManager::RemoveView(this);
    AgentObject<WarningPanel>::OnTeardown();
}

void WarningPanel::OnVisibilityChanged(bool visible) {
    // A closing panel is on its way out: taking the stack's word would make it the agent again, and
    // a later ShowWarningTryLater would hand back this dying panel instead of showing its message.
    if (disposed) return;
    // Read before SetActive changes it: a panel that was already active must not play "Show" or
    // start its routines a second time.
    const bool wasActive = gameObject().activeSelf();
    gameObject().SetActive(visible);
    if (!visible) return;
    agent = this;
    if (!wasActive) {
        FireTrigger("Show");
        // The flags outlast the time spent hidden, so they tell which routines to start again.
        if (endless_process_enabled) StartEndlessRoutine();
        if (blinking_) StartBlinking();
    }
}

void WarningPanel::OnPointerClick(engine::PointerEventData& eventData) {
    // Only a tap on the dimmed background itself; taps on the box bubble up here too.
    if (eventData.pointerCurrentRaycast.gameObject != &gameObject()) return;
    if (click_on_fade.empty()) return;
    std::vector<FadeAction> actions = click_on_fade;  // an action may change the list
    for (FadeAction& a : actions) {
        // Caught per action, so one that throws does not keep the later ones from running, the
        // closing entry at the end included.
        try {
            a.action();
        } catch (const std::exception& e) {
            Utils::LogException(e, "Warning Panel fade click");
        }
    }
}

void WarningPanel::FireTrigger(const char* trigger) {
    // A bare panel has no animator, so the trigger is dropped.
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace Zorv
