#pragma once
// CanvasGroup: settings for a whole UI subtree. alpha multiplies down the tree (a group inside a
// group at 0.5 under 0.5 draws at 0.25); interactable false makes every Selectable below it
// non-interactable; blocksRaycasts false lets the event system's rays pass through the subtree.
// ignoreParentGroups stops the groups above this one from counting.
#include "engine/core/component.hpp"

namespace engine {

class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);

    // The product of the alphas of the enabled groups on `t` and above it.
    static float EffectiveAlpha(const Transform& t);
    // False when an enabled group on `t` or above it has interactable off.
    static bool AllowsInteraction(const Transform& t);
    // False when an enabled group on `t` or above it has blocksRaycasts off.
    static bool AllowsRaycasts(const Transform& t);

private:
    float alpha_ = 1.f;
};

}  // namespace engine
