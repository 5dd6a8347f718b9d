/*
 * Turns taps on the dialog's controls into static events, so senders and listeners need no
 * references to each other. A tapped star broadcasts its flag and horizontal position; the stars
 * restyle themselves from it and the rate button unlocks. Controls subscribe in OnActivate and
 * drop out in OnDeactivate, so inactive ones miss the taps.
 */
#include "app_services/rate_me/rate_me_controls.hpp"

#include "app_services/rate_me/rate_me_module.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace RateMeDialogue {

// --- stars ---

engine::Event<bool, float>& StarScript::OnStarClicked() {
    // Built on the first call, so it exists by the time a control subscribes, whatever the order
    // of static initialisation across the program.
    static engine::Event<bool, float> event;
    return event;
}

void StarScript::OnCreate() { starImage = gameObject().GetComponent<engine::Image>(); }

void StarScript::OnActivate() {
    SetLit(false);
    OnStarClicked() += engine::Delegate<void(bool, float)>(this, &StarScript::OnAnyStarClicked);
}

void StarScript::OnDeactivate() {
    OnStarClicked() -= engine::Delegate<void(bool, float)>(this, &StarScript::OnAnyStarClicked);
}

void StarScript::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    // The broadcast comes back to this star as well, and as its own position equals x it lights
    // through the same path as the others.
    OnStarClicked().Invoke(positive, transform().position().x);
}

void StarScript::OnAnyStarClicked(bool starPositive, float x) {
    (void)starPositive;
    SetLit(transform().position().x <= x);
}

void StarScript::SetLit(bool lit) {
    if (!starImage) return;
    starImage->color.a = lit ? 1.f : kDimAlpha;
}

bool StarScript::IsLit() const { return starImage && starImage->color.a >= 1.f; }

// --- rate button ---

engine::Event<>& RateButtonScript::OnRateClicked() {
    static engine::Event<> event;
    return event;
}

void RateButtonScript::OnCreate() { btn = gameObject().GetComponent<engine::Button>(); }

void RateButtonScript::OnActivate() {
    if (ignoreStars) return;
    if (btn) btn->SetInteractable(false);
    if (animator) animator->SetEnabled(false);
    StarScript::OnStarClicked() += engine::Delegate<void(bool, float)>(this, &RateButtonScript::OnAnyStarClicked);
}

void RateButtonScript::OnDeactivate() {
    StarScript::OnStarClicked() -= engine::Delegate<void(bool, float)>(this, &RateButtonScript::OnAnyStarClicked);
}

void RateButtonScript::OnAnyStarClicked(bool starPositive, float x) {
    (void)starPositive;
    (void)x;
    if (btn) btn->SetInteractable(true);
    if (animator) animator->SetEnabled(true);
}

void RateButtonScript::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    // Set before the event goes out, because RateMeModule::OnRateClicked reads the flag to choose
    // between the positive and the negative counter.
    if (ignoreStars) RateMeModule::positive = true;
    if (btn && btn->IsInteractable()) OnRateClicked().Invoke();
}

// --- close button ---

engine::Event<>& CloseButton::OnClose() {
    static engine::Event<> event;
    return event;
}

void CloseButton::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    // RateMeModule::Init adds a listener, so the scene switch below is for a close button used
    // without the module.
    if (OnClose()) {
        OnClose().Invoke();
    } else {
        Zorv::SceneManagement::SceneLoaderBase::SwitchToScene(Zorv::SceneManagement::SceneLoaderBase::first_scene(), -1.f);
    }
}

}  // namespace RateMeDialogue
