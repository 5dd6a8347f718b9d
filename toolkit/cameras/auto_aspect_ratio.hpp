#pragma once
// Helper::AutoAspectRatio: stretches objects horizontally in proportion to the screen's width
// against a 16:9 screen of the same height. ratio = width / (height / 9 x 16) + 0.02 (pixels); when
// the component begins, every transform of the array takes the x scale of the first one times the
// ratio (y and z unchanged), so all of them end with the same x scale.
//
//   auto& stretch = go.AddComponent<Helper::AutoAspectRatio>();
//   stretch._transformsToResize = {&road.transform(), &fence.transform()};
//
// An empty array changes nothing; a missing entry is skipped.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Transform;
}

namespace Helper {

class AutoAspectRatio : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> _transformsToResize;

    void OnBegin() override { Scale(); }
    void Scale();
    // The ratio x etalonX.
    float GetScaleRatio(float etalonX) const;
    // width / (height / 9 x 16) + 0.02, from the screen's size.
    static float Ratio();
};

}  // namespace Helper
