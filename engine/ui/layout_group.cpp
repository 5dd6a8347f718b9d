/*
 * Arranges child rects in a row or column with one routine that works on a main axis and a cross
 * axis. Activation enters a group in a shared list, and LayoutAll runs LayoutNow on a depth-sorted
 * copy of it. LayoutNow gathers the children that take part, measures them, then writes anchors,
 * size and position to each. A child is measured before its anchors are touched, because new
 * anchors change its rect.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

std::vector<LayoutGroup*>& Active() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Each axis falls back separately: a LayoutElement with width 80 and height -1 gives 80 for x,
// while y comes from the first enabled Graphic.
float Preferred(const RectTransform& child, int axis) {
    if (const auto* e = child.gameObject().GetComponent<LayoutElement>(); e && e->enabled()) {
        const float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0.f) return v;
    }
    for (Graphic* g : child.gameObject().GetComponents<Graphic>()) {
        if (g->enabled()) return g->preferredSize()[axis];
    }
    return 0.f;
}

}  // namespace

void LayoutGroup::OnActivate() {
    auto& list = Active();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void LayoutGroup::OnDeactivate() { std::erase(Active(), this); }
void LayoutGroup::OnTeardown() { std::erase(Active(), this); }

void LayoutGroup::LayoutAll() {
    std::vector<LayoutGroup*> groups = Active();
    // A parent group may resize a child that is itself a group, so the parent has to run first.
    // Groups at equal depth keep their activation order.
    std::stable_sort(groups.begin(), groups.end(), [](const LayoutGroup* a, const LayoutGroup* b) {
        return Depth(a->transform()) < Depth(b->transform());
    });
    for (LayoutGroup* g : groups) {
        if (g->isActiveAndEnabled() && !g->isMarkedForDestroy()) g->LayoutNow();
    }
}

void LayoutGroup::LayoutNow() {
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (!self) return;
    std::vector<RectTransform*> children;
    for (Transform* t : self->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !t->gameObject().activeSelf()) continue;
        if (const auto* e = t->gameObject().GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        children.push_back(rt);
    }
    if (children.empty()) return;

    const Rect r = self->rect();
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    const Vector2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    // Relies on TextAnchor listing three values per row, top row first: index 5 gives 5 % 3 = 2,
    // so x is 1, and 5 / 3 = 1, so y is 0.5.
    const int alignIndex = static_cast<int>(childAlignment);
    // 0, 0.5 or 1 along x (left to right) and y (top to bottom).
    const float align[2] = {static_cast<float>(alignIndex % 3) * 0.5f, static_cast<float>(alignIndex / 3) * 0.5f};

    std::vector<float> mainSize(children.size());
    float total = 0.f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        mainSize[i] = control[main] ? Preferred(*children[i], main) : children[i]->rect().size()[main];
        total += mainSize[i];
    }
    total += spacing * static_cast<float>(children.size() - 1);
    float leftover = inner[main] - total;
    // With 320 units inside, three children of 60 and spacing 10, the total is 200, so each child
    // gains 40. Children are not shrunk when the total is too large.
    if (control[main] && expand[main] && leftover > 0.f) {
        const float share = leftover / static_cast<float>(children.size());
        for (float& s : mainSize) s += share;
        leftover = 0.f;
    }
    // Clamped so that overflowing children start at the padding edge whatever the alignment.
    float cursor = std::max(0.f, leftover) * align[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        float crossSize = child.rect().size()[cross];
        if (control[cross]) crossSize = expand[cross] ? inner[cross] : std::min(Preferred(child, cross), inner[cross]);
        const float crossOffset = (inner[cross] - crossSize) * align[cross];

        // Offsets from the upper-left corner of the padded area, x right and y down.
        float offset[2];
        offset[main] = cursor;
        offset[cross] = crossOffset;
        // With both anchors on one point the span is zero, so the sizeDelta set below is the full
        // size.
        child.SetAnchors({0.f, 1.f}, {0.f, 1.f});
        Vector2 size;
        size[main] = mainSize[i];
        size[cross] = crossSize;
        child.SetSizeDelta(size);
        const Vector2 pivot = child.pivot();
        // The position refers to the pivot and y points up: top padding 10, offset 0, height 40
        // and pivot 0.5 give y = -10 - 20 = -30.
        child.SetAnchoredPosition({padding.left + offset[0] + size.x * pivot.x,
                                   -(padding.top + offset[1]) - size.y * (1.f - pivot.y)});
        cursor += mainSize[i] + spacing;
    }
}

}  // namespace engine
