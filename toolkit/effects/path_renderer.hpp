#pragma once
// PathRenderer: paints a found path once. SetLineRenderer copies the trail renderer template's
// object at the first point, unrotated, and runs the copy through every point in 0.3 s (straight
// segments, linear ease), so its trail draws the path. The copy is left where it ends; nothing keeps
// or removes it. An empty point list logs an error and paints nothing; one point puts the copy there.
//
//   painter.SetLineRenderer({{-3, 1, 0}, {0, 2, 0}, {4, -1, 0}});
//
// Particle: removes its own object once its particle system has played out (no live particle and
// none still to come, child systems included).
//
// Units: world units; seconds of game time.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "engine/render/particles/particle_system.hpp"

class PathRenderer : public engine::Component {
public:
    static constexpr float kPaintSeconds = 0.3f;

    engine::Ref<engine::TrailRenderer> trailRenderer;

    // The copy that paints, or null when nothing was painted.
    engine::GameObject* SetLineRenderer(const std::vector<engine::Vector3>& arr);
};

class Particle : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particleS;

    void OnBegin() override;
    void Tick() override;
};
