#pragma once
// Finger: the component on the root of every finger object, the animated hand that the finger
// tutorials move about. The pool (FingerManager) hands fingers out; a finger is occupied while a
// tutorial holds it and available (hidden) once released.
//
// While occupied the finger also keeps its tutorial alive (`holder`), so a tutorial a game built
// and played without keeping it runs to its end and releases the hand; Release lets go of it.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "toolkit/tutorials/finger_animations.hpp"

namespace Zorv_Tutorials {

class Finger : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> skeleton;  // set on the template
    bool avaliable = true;
    std::shared_ptr<void> holder;  // the occupying tutorial; never copied into a copy

    Finger() = default;
    Finger(const Finger& other) : engine::Component(other), skeleton(other.skeleton), avaliable(other.avaliable) {}

    bool isAvaliable() const { return avaliable; }
    void Ocupy() { avaliable = false; }
    // Available again and hidden; lets go of the tutorial that held it.
    void Release();
    void Show();
    void Hide();
    // Freeze or run the hand's clip (skeleton time scale 0 or 1).
    void Pause();
    void Resume();
    // Plays `anim`, then queues `anim2` after it unless it is None (see FingerUtils).
    void SetAnimation(FingerAnimations anim, FingerAnimations anim2, bool loop);
    // The same with clip names ("" for no second clip).
    void SetAnimation(const std::string& anim, const std::string& anim2, bool loop);
};

// A component without behaviour that finger objects may carry.
class FingerPointer : public engine::Component {};

}  // namespace Zorv_Tutorials
