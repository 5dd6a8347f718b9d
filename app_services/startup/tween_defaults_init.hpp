#pragma once
// Zorv::TweenDefaultsInit: the start-up initialiser of the tween library: recycling off, safe mode,
// verbose logs, room for 200 tweens and 10 sequences, and tweens that pause with the game.
//
// On a game pause every tween is paused and the paused ones are remembered (also those that were
// paused before); on the resume each remembered tween plays again, so a tween the game had paused
// itself before the pause plays on after it.
#include <optional>
#include <vector>

#include "engine/tween/tween.hpp"

namespace Zorv {

class TweenDefaultsInit {
public:
    static inline std::optional<std::vector<engine::Tween>> paused_tweens;

    static void InitDefault();
    static void OnPause(bool paused);
};

}  // namespace Zorv
