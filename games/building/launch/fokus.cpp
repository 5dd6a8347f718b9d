/*
 * Tweens the ring's scale and anchored position together over one shared time, if it is set.
 */
#include "games/building/launch/fokus.hpp"

#include "engine/tween/tweens.hpp"

namespace Minigame6 {

void Fokus::Apply(const FokusData& data) {
    if (!fokusImg) return;
    engine::Tweens::Scale(*fokusImg, data.scale, kMoveTime);
    engine::Tweens::AnchorPos(*fokusImg, data.position, kMoveTime);
}

}  // namespace Minigame6
