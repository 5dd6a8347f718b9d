/*
 * Sends both animation requests through one helper and swaps the picture separately; a missing
 * target is logged and the call ends.
 */
#include "toolkit/effects/cloud.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

void Cloud::OnCreate() {
    // An animator assigned in the scene takes precedence over the object's own.
    if (!animator) animator = GetComponent<engine::Animator>();
}

void Cloud::Show() { Fire("Show"); }
void Cloud::Hide() { Fire("Hide"); }

void Cloud::Fire(const char* trigger) {
    engine::Animator* target = animator.get();
    if (!target) {
        engine::Log::Error("Cloud \"" + name() + "\": no animator for the trigger \"" + trigger + "\"");
        return;
    }
    target->SetTrigger(trigger);
}

void Cloud::SetNewImage(std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = spriteRenderer.get();
    if (!image) {
        engine::Log::Error("Cloud \"" + name() + "\": no image for the new picture");
        return;
    }
    // Hands this argument's share of the sprite to the image; a null sprite is passed on as it is.
    image->sprite = std::move(sprite);
}
