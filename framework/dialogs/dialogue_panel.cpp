/*
 * ShowPannel drives opening and closing: it records the wanted state, stops a running scale
 * animation, then applies the state at once, scales up, or scales down and switches off at the
 * end. Opening joins the ordered views and switches the objects on before scaling, while an
 * animated close leaves and switches off after it. Deactivation disconnects the blocker's taps and
 * leaves the ordered views.
 */
#include "framework/dialogs/dialogue_panel.hpp"

#include <memory>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/ui/do_smooth_instruction.hpp"
#include "framework/ui/pointer_click_handler.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace Zorv {

using ClickHandler = SafeEvent<void(engine::PointerEventData&)>::Handler;

void DialoguePanel::OnCreate() {
    // The tap handler is looked up or added only here, so blocker must be set before this hook
    // runs.
    if (!blocker) return;
    blocker_handler = blocker->GetComponent<PointerClickHandler>();
    if (!blocker_handler) blocker_handler = &blocker->AddComponent<PointerClickHandler>();
}

void DialoguePanel::OnBegin() { ShowPannel(false, false); }

void DialoguePanel::OnActivate() {
    if (blocker_handler) blocker_handler->click += ClickHandler(this, &DialoguePanel::HandleBlockerClick);
}

void DialoguePanel::OnDeactivate() {
    if (blocker_handler) blocker_handler->click -= ClickHandler(this, &DialoguePanel::HandleBlockerClick);
    DestroyLink();
}

void DialoguePanel::HandleBlockerClick(engine::PointerEventData&) {
    if (engine::Time::unscaledTime() <= timeAllowBlocker) return;
    OnBlockerClick();
}

void DialoguePanel::OnBlockerClick() { ShowPannel(false, true); }

void DialoguePanel::TogglePannel() { ShowPannel(!pannelVisible, true); }

void DialoguePanel::OpenSettingsPannel() { ShowPannel(!pannelVisible, true); }

void DialoguePanel::ShowPannel(bool param, bool use_tween) {
    pannelVisible = param;
    // Taps up to and including this time are ignored: opening at 10.0 s with a 0.2 s animation and
    // a 0.02 s frame blocks them until 10.22 s.
    timeAllowBlocker = engine::Time::unscaledTime() + anim_duration + engine::Time::unscaledDeltaTime();
    // Without a panel only the flag and the tap time change; OnVisibleChanged is not raised.
    if (!pannel) return;
    if (showRoutine) {
        StopRoutine(showRoutine);
        showRoutine = {};
    }
    if (!use_tween) {
        NoTweenAction(param);
    } else if (param) {
        CreateLink();
        ActivatePanelObjects(true);
        TweenAnimation(true, nullptr);
    } else {
        // Switching off waits for the scale to end, so isVisible() already reads false while the
        // objects are still on.
        engine::Ref<DialoguePanel> self(this);
        TweenAnimation(false, [self] {
            if (self) self->DeactivateView();
        });
    }
}

void DialoguePanel::NoTweenAction(bool show) {
    if (pannel) pannel->SetLocalScale(show ? engine::Vector3{1.f, 1.f, 1.f} : engine::Vector3{0.f, 0.f, 0.f});
    if (show) {
        CreateLink();
    } else {
        DestroyLink();
    }
    ActivatePanelObjects(show);
}

void DialoguePanel::TweenAnimation(bool show, std::function<void()> complete) {
    if (!pannel) {
        if (complete) complete();
        return;
    }
    const engine::Vector3 target = show ? engine::Vector3{1.f, 1.f, 1.f} : engine::Vector3{0.f, 0.f, 0.f};
    engine::Ref<engine::RectTransform> panel = pannel;
    // Starting from the current scale avoids a jump: a panel caught at 0.5 while closing grows
    // from 0.5 to 1, still over the full anim_duration.
    auto scale = std::make_shared<DoSmoothInstruction>(pannel->localScale(), target, anim_duration,
                                                       [panel](engine::Vector3 value) {
                                                           if (panel) panel->SetLocalScale(value);
                                                       });
    scale->SetUnscaleTime(true);
    if (complete) scale->OnComplete(std::move(complete));
    // Hosted by the dialog, not the panel: a panel destroyed mid-way still lets the completion run.
    showRoutine = StartRoutine(scale);
}

void DialoguePanel::ActivateView() {
    CreateLink();
    ActivatePanelObjects(true);
}

void DialoguePanel::DeactivateView() {
    DestroyLink();
    ActivatePanelObjects(false);
}

void DialoguePanel::ActivatePanelObjects(bool param) {
    if (pannel) pannel->gameObject().SetActive(param);
    if (blocker) blocker->SetActive(param);
    if (OnVisibleChanged) OnVisibleChanged.Invoke(param);
}

void DialoguePanel::CreateLink() {
    if (contains_external_links) OrderedViewsManager::AddView(this, order_of_view);
}

void DialoguePanel::DestroyLink() {
    if (contains_external_links) OrderedViewsManager::RemoveView(this);
}

// Hiding here leaves pannelVisible and the stack entry alone, so the dialog can come back when
// uncovered. With disable_on_overlap_view, visible = true does nothing.
void DialoguePanel::OnVisibilityChanged(bool visible) {
    if (!disable_on_overlap_view) {
        ActivatePanelObjects(visible);
    } else if (!visible) {
        ShowPannel(false, true);
    }
}

}  // namespace Zorv
