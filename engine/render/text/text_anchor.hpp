#pragma once
// The placement words text settings share: where a block of text sits in its box (the nine
// anchors, also used by TextMesh for where its block sits around the object), and what happens when
// text is wider or taller than the box.
//
//   settings.alignment = engine::TextAnchor::MiddleCenter;
//   settings.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Wrap breaks lines at word boundaries (or inside a word longer than the box); Overflow lets lines
// run past the box's sides.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops the lines that do not fit the box's height; Overflow shows them past its edges.
enum class VerticalWrapMode { Truncate, Overflow };

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom (measured downwards, as lines are laid).
constexpr float VerticalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace engine
