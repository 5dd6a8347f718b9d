/*
 * Turns the screen's proportions into one x scale and writes it to a whole group of transforms;
 * each run starts from the current scale of the first live one, so calling Scale again multiplies
 * the ratio in once more.
 */
#include "toolkit/cameras/auto_aspect_ratio.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"

namespace Helper {

float AutoAspectRatio::Ratio() {
    // The screen refuses sizes below 1 x 1, so the division is safe.
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    // At 1920 x 1080 this is 1920 / 1920 + 0.02 = 1.02, and at 1080 x 1920 about 0.34.
    return width / (height / 9.f * 16.f) + 0.02f;
}

float AutoAspectRatio::GetScaleRatio(float etalonX) const { return Ratio() * etalonX; }

void AutoAspectRatio::Scale() {
    if (_transformsToResize.empty()) return;
    const auto first = std::find_if(_transformsToResize.begin(), _transformsToResize.end(),
                                    [](const engine::Ref<engine::Transform>& t) { return static_cast<bool>(t); });
    if (first == _transformsToResize.end()) return;
    // Computed before the loop because the loop rewrites the first live entry too; reading it
    // inside would apply the ratio twice to later entries.
    const float x = (*first)->localScale().x * Ratio();
    for (const engine::Ref<engine::Transform>& target : _transformsToResize) {
        if (!target) continue;
        engine::Vector3 scale = target->localScale();
        scale.x = x;
        target->SetLocalScale(scale);
    }
}

}  // namespace Helper
