/*
 * Computes each position afresh from centre, phase and radius, so no drift builds up over time.
 * OnBegin settles the centre and phase before Tick uses them.
 */
#include "toolkit/effects/circle_rotation.hpp"

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

void CircleRotation::OnBegin() {
    if (isStartRotateFromCurrentPos) {
        const engine::Vector3 p = transform().position();
        cachedCenter = {p.x, p.y};
    }
    if (isRandomizeStartPos) angle = static_cast<float>(engine::Random::Range(0, 360));
}

void CircleRotation::Tick() {
    // The phase stands still while disabled, so movement resumes from the same place.
    if (!isMoveEnabled) return;
    angle += engine::Time::deltaTime();
    const float x = std::cos(angle * speed) * radius;
    const float y = std::sin(angle * speed) * radius;
    RefreshPosition(x, y);
}

void CircleRotation::RefreshPosition(float x, float y) {
    if (isLocalMovement) {
        transform().SetLocalPosition({cachedCenter.x + x, cachedCenter.y + y, 0.f});
    } else if (isStartRotateFromCurrentPos) {
        // With centre x 2, radius 0.5 and phase 0, x is 2 + 0.5 - 0.5 = 2, the start point.
        transform().SetPosition({cachedCenter.x + x - radius, cachedCenter.y + y, 0.f});
    } else {
        transform().SetPosition({cachedCenter.x + x, cachedCenter.y + y, 0.f});
    }
}
