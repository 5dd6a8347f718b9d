/*
 * Resizes an orthographic camera once for the screen it starts on. Creation runs Apply, which
 * compares the screen ratio with the default one, walks the aspect table to the first row that
 * fits and passes that row's fraction to SizeForAspect. The component is destroyed afterwards even
 * when Apply returned early, so a later change of screen size is not followed.
 */
#include "framework/layout/smart_aspect_ratio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"

namespace Zorv {

namespace {

bool RoughlyEqual(float a, float b) {
    return std::abs(a - b) < 1e-6f * std::max(std::abs(a), std::abs(b));
}

// Truncates where Apply rounds the screen ratio, which leaves near matches a little room: 16:9
// cuts to 1.77, so a 1366 by 768 screen, rounded to 1.78, still takes that row.
float CutRatio(const SmartAspectRatio::Aspect& aspect) {
    return std::trunc(static_cast<float>(aspect.x) / static_cast<float>(aspect.y) * 100.f) / 100.f;
}

}  // namespace

std::vector<SmartAspectRatio::Aspect> SmartAspectRatio::DefaultAspects() {
    return {{13, 6, 1.f}, {37, 18, 1.f}, {18, 9, 1.f}, {16, 9, 0.f},
            {17, 10, 2.f}, {16, 10, 2.f}, {3, 2, 1.f},  {4, 3, 1.f}};
}

// The divisor slides from defaultAspect at fraction 0 to aspect at fraction 2. With size 5, aspect
// 4:3 and default 16:9, fraction 1 divides by about 1.556 and gives 5.71; fraction 2 gives 6.67.
float SmartAspectRatio::SizeForAspect(float size, float aspect, float fraction, float defaultAspect) {
    return size * defaultAspect / (aspect + (defaultAspect - aspect) * (1.f - 0.5f * fraction));
}

void SmartAspectRatio::OnCreate() {
    Apply();
    engine::Destroy(this);
}

void SmartAspectRatio::Apply() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("SmartAspectRatio: \"" + name() + "\" has no camera to size");
        return;
    }
    if (defaultAspectX <= 0 || defaultAspectY <= 0) {
        engine::Log::Error("SmartAspectRatio: the default aspect " + std::to_string(defaultAspectX) + ":" +
                           std::to_string(defaultAspectY) + " is not positive; the camera stays");
        return;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const bool landscape = h < w;
    const float c = landscape ? static_cast<float>(defaultAspectX) / static_cast<float>(defaultAspectY)
                              : static_cast<float>(defaultAspectY) / static_cast<float>(defaultAspectX);
    const float r = landscape ? w / h : h / w;
    if (RoughlyEqual(r, c)) return;

    // nearbyint follows the default rounding mode, which rounds halves to even.
    const float twoDecimals = std::nearbyint(r * 100.f) / 100.f;
    // The first fit ends the walk, so rows must run from wide to narrow. A 2400 by 1080 screen
    // gives 2.22 and stops at 13:6, cut to 2.16.
    for (const Aspect& aspect : aspects) {
        if (aspect.y == 0) continue;  // a damaged row has no ratio to compare
        const float cut = CutRatio(aspect);
        if (cut < twoDecimals || RoughlyEqual(cut, twoDecimals)) {
            if (aspect.type != 0.f)
                camera->SetOrthographicSize(SizeForAspect(camera->orthographicSize(), camera->aspect(), aspect.type, c));
            return;
        }
    }
}

}  // namespace Zorv
