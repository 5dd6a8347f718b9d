#pragma once
// TweenHelper: safe tween kill. Kills the tween without completing it (it stops where it is and its
// completion callback does not run); a missing, ended or already killed tween is left alone.
#include "engine/tween/tween.hpp"

class TweenHelper {
public:
    static void KillTween(engine::Tween tween) {
        if (tween.IsActive()) tween.Kill(false);
    }
    static void KillTween(const engine::Tween* tween) {
        if (tween != nullptr) KillTween(*tween);
    }
};
