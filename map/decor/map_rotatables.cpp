/*
 * Runs the idle motion of the map's decorations. MapBaseRotatable collects its rotor and pictures
 * in OnCreate; Tick then eases the speed, turns the rotor and settles which pictures are drawn,
 * while a tap only changes the speed. The smashed saucer, the water and the telescope send
 * parameters to animators instead, the last two from endless routines. A class that overrides
 * OnCreate or Tick of MapBaseRotatable must call the base version, or the spinning is lost.
 */
#include "map/decor/map_rotatables.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/routine/waits.hpp"
#include "map/decor/decor_parts.hpp"

namespace Varnok::Map {

// MapButtonSwitch builds the names of its camera places from these words, so changing one breaks
// that lookup.
const char* ToString(DecorType type) { return type == DecorType::space ? "space" : "ground"; }

void MapBaseRotatable::OnCreate() {
    if (!rotor) rotor = FindPart(transform(), "Rotor");
    rotorPictures_.clear();
    if (!rotor) return;
    for (engine::Renderer* picture : rotor->gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        rotorPictures_.emplace_back(picture);
    }
}

void MapBaseRotatable::ShowNearView() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 at = camera->transform().position();
    const float halfHeight = camera->orthographicSize() + kViewMargin;
    const float halfWidth = camera->orthographicSize() * camera->aspect() + kViewMargin;
    for (const engine::Ref<engine::Renderer>& picture : rotorPictures_) {
        if (!picture) continue;
        const engine::Bounds b = picture->bounds();
        // A picture counts as near when its box overlaps the widened view. At size 5 and aspect
        // 1.5 with the camera at x 0, the half width is 5 x 1.5 + 3 = 10.5: a box starting at x 10
        // passes, one starting at 11 does not.
        picture->drawsInCameras = b.max().x >= at.x - halfWidth && b.min().x <= at.x + halfWidth &&
                                  b.max().y >= at.y - halfHeight && b.min().y <= at.y + halfHeight;
    }
}

void MapBaseRotatable::Tick() {
    const float dt = engine::Time::deltaTime();
    // A tap at speed 40 makes it 240; a frame of 0.02 s eases that to 240 - 200 x 0.02 = 236, and
    // the rotor turns 4.72 degrees.
    speed = engine::Mathf::Lerp(speed, defaultSpeed, dt);
    if (!rotor) return;
    engine::Vector3 angles = rotor->localEulerAngles();
    angles.z += dt * speed;
    rotor->SetLocalEulerAngles(angles);
    ShowNearView();
}

void MapBaseRotatable::OnClicked() { speed += pushPower; }

void MapUfoSmashed::OnCreate() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void MapUfoSmashed::OnClicked() {
    if (animator) animator->SetTrigger("Action");
}

void MapWater::OnCreate() {
    waves.clear();
    for (engine::Transform* t : transform().Descendants(true)) {
        if (t->gameObject().name.find("WaterWave") == std::string::npos) continue;
        if (auto* animator = t->gameObject().GetComponent<engine::Animator>()) waves.emplace_back(animator);
    }
}

void MapWater::OnBegin() { StartRoutine(Waves(), "Waves"); }

engine::Routine MapWater::Waves() {
    while (true) {
        if (!waves.empty()) {
            // The integer range excludes its upper bound, so the index stays inside the list. If
            // the chosen wave is gone, this turn passes without a crest.
            const engine::Ref<engine::Animator> wave = waves[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(waves.size())))];
            if (wave) wave->SetTrigger("Action");
        }
        co_yield engine::WaitForSeconds{static_cast<float>(engine::Random::Range(1, 3))};
    }
}

void MapTelescope::OnCreate() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (animator) animator->SetFloat("offset", engine::Random::Range(0.f, 1.f));
    StartRoutine(Blink(), "Blink");
}

engine::Routine MapTelescope::Blink() {
    while (true) {
        // The wait comes first, so `enable` keeps its starting value for at least 8 s.
        co_yield engine::WaitForSeconds{engine::Random::Range(8.f, 14.f)};
        enable = !enable;
        if (animator) animator->SetBool("enable", enable);
    }
}

}  // namespace Varnok::Map
