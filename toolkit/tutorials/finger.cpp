/*
 * Ties a finger's pool flag to its visibility and passes clip requests on to FingerUtils.
 */
#include "toolkit/tutorials/finger.hpp"

#include "engine/core/game_object.hpp"
#include "toolkit/tutorials/finger_utils.hpp"

namespace Zorv_Tutorials {

void Finger::Release() {
    avaliable = true;
    gameObject().SetActive(false);
    // Last: dropping the holder may end the tutorial that called this.
    std::shared_ptr<void> previous = std::move(holder);
    // The tutorial is now held by `previous` alone, which lets go when the function returns, after
    // the last access to a member.
    holder.reset();
}

void Finger::Show() { gameObject().SetActive(true); }
void Finger::Hide() { gameObject().SetActive(false); }

void Finger::Pause() {
    if (skeleton) skeleton->timeScale = 0.f;
}

void Finger::Resume() {
    if (skeleton) skeleton->timeScale = 1.f;
}

void Finger::SetAnimation(FingerAnimations anim, FingerAnimations anim2, bool loop) {
    // None has a printable name too, "None", so it is turned into an empty string here; otherwise
    // it would be queued as a clip.
    const std::string second = anim2 == FingerAnimations::None ? std::string() : std::string(FingerAnimationName(anim2));
    SetAnimation(std::string(FingerAnimationName(anim)), second, loop);
}

void Finger::SetAnimation(const std::string& anim, const std::string& anim2, bool loop) {
    FingerUtils::SetSkeletonAnimation(skeleton.get(), anim, anim2, false, 0.f, 0.f, loop);
}

}  // namespace Zorv_Tutorials
