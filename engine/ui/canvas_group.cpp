/*
 * Works out the opacity, interactivity and raycast blocking of a UI object by one shared upward
 * walk from its transform, each query folding a different setting of the groups it meets.
 */
#include "engine/ui/canvas_group.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"

namespace engine {
namespace {

// Visits the enabled groups from `t` upwards until one ignores its parents; stops when `visit`
// returns false.
template <class F>
void ForEachGroup(const Transform& t, F visit) {
    for (const Transform* at = &t; at; at = at->parent()) {
        for (CanvasGroup* group : at->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // The group has been visited before this test, so one that ignores its parents still
            // counts itself: 0.5 below a 0.5 gives 0.5, not 0.25.
            if (group->ignoreParentGroups) return;
        }
    }
}

}  // namespace

// NaN is caught first because std::clamp would hand it back unchanged.
void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f); }

float CanvasGroup::EffectiveAlpha(const Transform& t) {
    float alpha = 1.f;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        if (!g.interactable) allowed = false;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Transform& t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) allowed = false;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
