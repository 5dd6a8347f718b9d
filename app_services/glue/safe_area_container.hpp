#pragma once
// Zorv::Utility::SafeAreaContainer: fits a UI rectangle to the safe area (the part of the screen no
// notch or rounded corner covers) by its anchors, and follows every change of it, such as the
// device turning, within the frame. A rectangle with zero offsets then covers exactly the safe
// area; ignoreX / ignoreY keep the full screen width / height.
//
//   auto& safe = engine::RectTransform::Create("SafeArea", &canvas.rectTransform());
//   safe.StretchToParent();
//   safe.gameObject().AddComponent<Zorv::Utility::SafeAreaContainer>();   // children stay inside
//
// While the screen has no size yet (below one pixel either way) the application is posted to the
// next frame, again and again, until it has one. The static corners are in world units of
// Zorv::GetScreen::FindCamera() at screen depth 0; SafeArea is in pixels from the lower left.
// Main thread only.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector3.hpp"

namespace engine {
class RectTransform;
}

namespace Zorv::Utility {

class SafeAreaContainer : public engine::Component {
public:
    bool ignoreX = false;
    bool ignoreY = false;
    engine::Ref<engine::RectTransform> container;
    engine::Rect lastSafeArea{0.f, 0.f, 0.f, 0.f};

    // Applies the safe area to `container` when it changed since the last time.
    void Refresh();
    // Applies the current safe area to any rectangle.
    static void Refresh(engine::RectTransform& rectangle, bool IgnoreX, bool IgnoreY);
    // Applies `area` on a screen of width x height pixels (deferred while the screen has no size).
    static void Apply(engine::RectTransform& rectangle, engine::Rect area, int width, int height, bool IgnoreX,
                      bool IgnoreY);

    static engine::Rect SafeArea();
    static engine::Vector3 MinSafeAreaWorld();
    static engine::Vector3 MaxSafeAreaWorld();
    static engine::Vector3 CenterSafeAreaWorld();
    // World x and y of the lower-left (left, bottom) and upper-right (right, top) corners.
    static float left() { return MinSafeAreaWorld().x; }
    static float bottom() { return MinSafeAreaWorld().y; }
    static float right() { return MaxSafeAreaWorld().x; }
    static float top() { return MaxSafeAreaWorld().y; }

protected:
    void OnCreate() override;
    void Tick() override;
};

}  // namespace Zorv::Utility
