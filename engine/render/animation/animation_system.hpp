#pragma once
// AnimationSystem: the per-frame step of animators, legacy clip players and skeletons. It puts
// itself into World::Current()'s frame (FramePhase::Tweens, order -10: after Tick and routines,
// before tweens, so a tween started this frame overrides an animated value) the first time a
// player activates in that World; players add themselves on activation and leave on deactivation.
// Players step in creation order. Main thread only.
#include "engine/core/component.hpp"

namespace engine {

class AnimationSystem {
public:
    using Step = void (*)(Component&);
    static constexpr int kOrder = -10;

    static void Add(Component& player, Step step);
    static void Remove(const Component& player);
    // Steps every player once now (the frame slot calls it).
    static void Run();
};

}  // namespace engine
