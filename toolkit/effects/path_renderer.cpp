/*
 * Paints a path by sending a copy of a trail template along it, and removes particle objects that
 * have played out. SetLineRenderer checks its input before copying, so a null result means no
 * object was created.
 */
#include "toolkit/effects/path_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/tween/tweens.hpp"
#include "toolkit/effects/trace_controller.hpp"

engine::GameObject* PathRenderer::SetLineRenderer(const std::vector<engine::Vector3>& arr) {
    if (arr.empty()) {
        engine::Log::Error("PathRenderer.SetLineRenderer: the path has no point; nothing painted");
        return nullptr;
    }
    if (!trailRenderer) {
        engine::Log::Error("PathRenderer.SetLineRenderer: no trail renderer template; nothing painted");
        return nullptr;
    }
    engine::GameObject& copy =
        engine::Instantiate(trailRenderer->gameObject(), arr.front(), engine::Quaternion::identity());
    if (!copy.activeSelf()) copy.SetActive(true);
    // The time covers the whole path, so longer paths are drawn faster: 3 units run at 10 units
    // per second, 6 units at 20.
    engine::Tweens::Path(copy.transform(), arr, kPaintSeconds, engine::PathType::Linear, kTracePathMode, 10)
        .SetEase(engine::Ease::Linear);
    return &copy;
}

void Particle::OnBegin() { particleS = GetComponent<engine::ParticleSystem>(); }

void Particle::Tick() {
    // Without a particle system the reference stays null and the object is kept.
    if (particleS && !particleS->IsAlive()) engine::Destroy(gameObject());
}
