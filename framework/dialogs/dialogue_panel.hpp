#pragma once
// Zorv::DialoguePanel: the base of the framework's scene dialogs. A panel scales open from 0 to 1
// (and closed again) in anim_duration seconds of real time, with a full-screen blocker behind it
// whose tap closes the panel. A dialog that holds external links (contains_external_links) joins
// the ordered views stack while it is open, so it gives way to higher views (a warning panel) and
// hides under a full-screen ad: with disable_on_overlap_view it closes when covered and stays
// closed; without it, it hides and comes back.
//
//   Dialog (DialoguePanel)            the component sits above what it switches on and off
//     Blocker (Image, PointerClickHandler)   stretched over the screen
//     Panel (RectTransform)                  the part that scales
//
//   auto& dialog = root.AddComponent<Zorv::DialoguePanel>();
//   dialog.pannel = &panel;  dialog.blocker = &blocker.gameObject();   // before the object activates
//   settingsButton.onClick += {&dialog, &Zorv::DialoguePanel::TogglePannel};
//
// A dialog starts closed (its start hook closes it without animation). Blocker taps are ignored
// until the open or close animation is over. While closing with the animation the objects stay on
// and leave only when the scale reaches 0; a panel destroyed meanwhile still runs the completion.
// Units: seconds of unscaled time. Main thread only.
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/ui/event_data.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/views/ordered_view.hpp"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace Zorv {

class PointerClickHandler;

class DialoguePanel : public engine::Component, public IOrderedView {
public:
    // Raised with the new state when the panel's objects are switched on or off.
    SafeEvent<void(bool)> OnVisibleChanged;

    engine::Ref<engine::RectTransform> pannel;
    engine::Ref<engine::GameObject> blocker;
    float anim_duration = 0.2f;
    bool contains_external_links = false;
    bool disable_on_overlap_view = true;
    int order_of_view = 0;

    // Open (true) or close the panel, animated unless use_tween is false.
    virtual void ShowPannel(bool param, bool use_tween = true);
    void TogglePannel();
    void OpenSettingsPannel();
    bool isVisible() const { return pannelVisible; }

    void ActivateView();
    void DeactivateView();
    void ActivatePanelObjects(bool param);
    void CreateLink();
    void DestroyLink();

    void OnVisibilityChanged(bool visible) override;

    engine::Ref<PointerClickHandler> blocker_handler;
    // Unscaled time before which blocker taps are ignored.
    float timeAllowBlocker = 0.f;

protected:
    void OnCreate() override;
    void OnBegin() override;
    void OnActivate() override;
    void OnDeactivate() override;

    virtual void OnBlockerClick();
    virtual void TweenAnimation(bool show, std::function<void()> complete);
    virtual void NoTweenAction(bool show);

    bool pannelVisible = false;
    engine::RoutineHandle showRoutine;

private:
    void HandleBlockerClick(engine::PointerEventData& eventData);
};

}  // namespace Zorv
