#pragma once
// Zorv_Prototype::CameraFixedWidth: on a camera, keeps the visible width of a 16:9 screen: on
// creation the orthographic size becomes size x 16/9 / aspect (taller on a 4:3 screen, shorter on
// a wider one), then the component removes itself. It acts once; a later resize is not followed.
#include "engine/core/component.hpp"

namespace Zorv_Prototype {

class CameraFixedWidth : public engine::Component {
public:
    static constexpr float defaultAspect = 16.f / 9.f;

    static float SizeForAspect(float size, float aspect) { return size * defaultAspect / aspect; }

protected:
    void OnCreate() override;
};

}  // namespace Zorv_Prototype
