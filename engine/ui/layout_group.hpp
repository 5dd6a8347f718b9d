#pragma once
// LayoutGroup: arranges the active child RectTransforms of its object in a row
// (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), in sibling order, inside its rect less
// the padding, with `spacing` between them. The UI system lays every group out each frame before
// pointer events and drawing (parents before children); LayoutNow does it at once.
//
// Per axis: with childControl on, the group sets the child's size (its LayoutElement's preferred
// size, else its graphic's, else 0) and with childForceExpand the children also share the room left
// over equally; with childControl off the child keeps its size. childAlignment places the children
// when they do not fill the room. Children get anchors and pivot-relative positions from the
// parent's upper-left corner. A child with a LayoutElement that has ignoreLayout is left alone.
// Units: the parent's local units.
#include "engine/render/text/text_anchor.hpp"
#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

// Optional per-child sizes for layout groups; a negative value means "not set".
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.f;
    float preferredHeight = -1.f;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void LayoutNow();
    // Every active group, parents before children.
    static void LayoutAll();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

}  // namespace engine
