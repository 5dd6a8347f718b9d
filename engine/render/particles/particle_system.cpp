/*
 * Turns repaired settings into a list of live particles, advances that list in time steps and
 * draws it as quads. Tick and Simulate both go through Advance, which ages and moves what is
 * already out before RunCycle emits more, so a particle first moves in the step after its birth.
 * Rate, bursts and Emit all add particles through EmitNow, which holds the cap. World-space
 * particles are converted at birth, local ones when they are measured or drawn. The clock, delay,
 * debt and burst flags describe one cycle together, so PlaySelf resets them all before a fresh
 * one.
 */
#include "engine/render/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Also the least time a full cycle takes out of a step in RunCycle, so its wrap-around loop makes
// progress on each pass.
constexpr float kMinDuration = 0.05f;
// Long simulations (prewarm, Simulate) move in steps no longer than this, so gravity stays smooth.
constexpr float kMaxStep = 1.f / 30.f;
// Rate emission counts whole particles; this absorbs float error so 10/s over 1 s gives 10.
constexpr double kDebtSlack = 1e-6;

// The dot drawn when a system has no sprite: white, fading out towards the rim.
const std::shared_ptr<Sprite>& DefaultDot() {
    // Built on first use and then shared by the systems that have no sprite of their own.
    static std::shared_ptr<Sprite> dot = [] {
        constexpr int kSize = 32;
        auto texture = std::make_shared<Texture2D>(kSize, kSize);
        texture->name = "ParticleDot";
        const float centre = (kSize - 1) * 0.5f;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float d = std::hypot(x - centre, y - centre) / (kSize * 0.5f);
                const float alpha = Mathf::Clamp01(1.f - d);
                // Smoothstep of the linear falloff: alpha 0.75 becomes 0.84 and 0.5 stays 0.5, so
                // the dot has a soft centre and no hard rim. In the corners d exceeds 1, and the
                // clamp above makes them fully transparent.
                texture->SetPixel(x, y, Color(1.f, 1.f, 1.f, alpha * alpha * (3.f - 2.f * alpha)));
            }
        }
        texture->Apply();
        auto sprite = Sprite::Create(texture, Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, kSize);
        sprite->name = "ParticleDot";
        return sprite;
    }();
    return dot;
}

Vector2 Rotated(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Stable, so entries with equal times keep the order they were given in. For curve keys that order
// decides which value holds before and which after a sudden jump.
template <class Keys>
void SortKeys(Keys& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Returns a copy that the simulation can rely on: a usable duration, cap and rate, and keys and
// bursts in time order. The negated comparisons are deliberate, since NaN fails every comparison
// and so gets replaced as well.
ParticleSystemDef Repaired(const ParticleSystemDef& def) {
    ParticleSystemDef out = def;
    if (!(out.duration >= kMinDuration)) {
        Log::Error("ParticleSystem: duration " + std::to_string(def.duration) + " s is too short; using " +
                   std::to_string(kMinDuration) + " s");
        out.duration = kMinDuration;
    }
    if (out.maxParticles < 0) {
        Log::Error("ParticleSystem: maxParticles " + std::to_string(def.maxParticles) + " is negative; using 0");
        out.maxParticles = 0;
    }
    if (!(out.rateOverTime >= 0.f) || std::isinf(out.rateOverTime)) {
        Log::Error("ParticleSystem: rateOverTime " + std::to_string(def.rateOverTime) + " is not usable; using 0");
        out.rateOverTime = 0.f;
    }
    if (!(out.startDelay >= 0.f)) out.startDelay = 0.f;
    SortKeys(out.sizeOverLifetime.keys);
    SortKeys(out.colorOverLifetime.keys);
    SortKeys(out.bursts);
    return out;
}

}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(ParticleSystemDef{}) {}

ParticleSystem::ParticleSystem(const ParticleSystemDef& def) { SetDef(def); }

// Takes over the settings only. Particles, clock and play state keep their initial values.
ParticleSystem::ParticleSystem(const ParticleSystem& other) : Renderer(other) { SetDef(other.def_); }

void ParticleSystem::SetDef(const ParticleSystemDef& def) {
    def_ = Repaired(def);
    // RunCycle indexes burstDone_ by burst, so both lists must have the same length whenever the
    // settings change.
    burstDone_.assign(def_.bursts.size(), false);
    SetSortingLayerName(def_.sortingLayerName);
    sortingOrder = def_.sortingOrder;
    // New particles are appended and removal keeps the order, so cutting the tail drops the
    // youngest ones.
    if (static_cast<int>(particles_.size()) > def_.maxParticles) particles_.resize(def_.maxParticles);
}

// Gathers the systems before the caller acts on them. The check against `this` keeps a system from
// being listed twice, and those marked for destruction are left out.
std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> family{this};
    if (!withChildren) return family;
    for (Transform* t : transform().Descendants(false)) {
        for (ParticleSystem* system : t->gameObject().GetComponents<ParticleSystem>()) {
            if (system != this && !system->isMarkedForDestroy()) family.push_back(system);
        }
    }
    return family;
}

std::vector<const ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    std::vector<const ParticleSystem*> out;
    // The cast only reuses the walk above, which changes nothing in the system; the pointers are
    // handed out as const again.
    for (ParticleSystem* system : const_cast<ParticleSystem*>(this)->Family(withChildren)) out.push_back(system);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) system->PlaySelf();
}

// Does nothing when already playing, and resumes a paused cycle where it stood. From stopped, or
// from a pause that began while stopped, it starts a new cycle; live particles stay.
void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing) return;
    if (state_ == State::Paused && stateBeforePause_ == State::Playing) {
        state_ = State::Playing;
        return;
    }
    state_ = State::Playing;
    cycleTime_ = 0.f;
    cycleDone_ = false;
    emissionDebt_ = 0.0;
    burstDone_.assign(def_.bursts.size(), false);
    delayLeft_ = def_.startDelay;
    // The state must already be Playing here, because Advance emits only then. Simulating one
    // whole duration fills the system before its first frame; without looping, that would use up
    // its only cycle.
    if (def_.prewarm && def_.looping) {
        delayLeft_ = 0.f;
        Simulate(def_.duration);
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* system : Family(withChildren)) {
        // This also ends a pause, so the next Play starts a new cycle instead of resuming the old
        // one.
        system->state_ = State::Stopped;
        if (clear) system->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        // A second Pause must not overwrite stateBeforePause_ with Paused, or PlaySelf would
        // restart the cycle instead of resuming it.
        if (system->state_ == State::Paused) continue;
        system->stateBeforePause_ = system->state_;
        system->state_ = State::Paused;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) system->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        Log::Error("ParticleSystem::Emit: a negative count (" + std::to_string(count) + ") emits nothing");
        return;
    }
    EmitNow(count);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (const ParticleSystem* system : Family(withChildren)) {
        // A system still waiting out its start delay counts as emitting, since its cycle is not
        // done.
        if (system->isEmitting() || !system->particles_.empty()) return true;
        // A paused system that was emitting will emit again when played.
        if (system->state_ == State::Paused && system->stateBeforePause_ == State::Playing && !system->cycleDone_) {
            return true;
        }
    }
    return false;
}

// Splits the time into short steps: 0.05 s becomes one step of 1/30 s and one of about 0.017 s.
// Zero, negative and NaN times do nothing.
void ParticleSystem::Simulate(float seconds) {
    if (state_ == State::Paused || !(seconds > 0.f)) return;
    while (seconds > 0.f) {
        const float step = std::min(seconds, kMaxStep);
        Advance(step);
        seconds -= step;
    }
}

// A frame is a single step whatever its length; kMaxStep applies only to Simulate.
void ParticleSystem::Tick() {
    if (state_ == State::Paused) return;
    Advance(Time::deltaTime());
}

void ParticleSystem::OnActivate() {
    Renderer::OnActivate();
    if (def_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDeactivate() {
    Renderer::OnDeactivate();
    // Stopping here lets the next activation begin a new cycle; left as Playing, PlaySelf would
    // return early.
    state_ = State::Stopped;
    particles_.clear();
}

// Movement comes before the state check so that the particles of a stopped system live out their
// time.
void ParticleSystem::Advance(float seconds) {
    MoveParticles(seconds);
    if (state_ != State::Playing) return;
    if (!cycleDone_) RunCycle(seconds);
    // A finished non-looping system stays "playing" until its last particle is gone.
    if (cycleDone_ && particles_.empty()) state_ = State::Stopped;
}

void ParticleSystem::MoveParticles(float seconds) {
    if (particles_.empty()) return;
    // Ages each particle while testing it, and drops the expired ones before any movement is spent
    // on them.
    std::erase_if(particles_, [seconds](Particle& p) {
        p.age += seconds;
        return p.age >= p.lifetime;
    });
    Vector3 gravity{0.f, -kGravity * def_.gravityModifier, 0.f};
    // Local particles are stored in the system's own axes, so world-down is converted into them on
    // each step. Particles then still fall downwards when the system is rotated.
    if (def_.simulationSpace == ParticleSimulationSpace::Local && def_.gravityModifier != 0.f) {
        gravity = transform().InverseTransformVector(gravity);
    }
    for (Particle& p : particles_) {
        // Velocity is updated before position, so the result depends slightly on the step length.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
}

// Walks the step through the cycle, splitting it at each cycle end. With duration 5, clock 4.9 and
// a step of 0.3 s, the first pass covers 0.1 s up to the end, the clock wraps to 0, and the second
// pass covers the remaining 0.2 s.
void ParticleSystem::RunCycle(float seconds) {
    auto fireDueBursts = [this] {
        for (std::size_t i = 0; i < def_.bursts.size(); ++i) {
            if (burstDone_[i] || def_.bursts[i].time > cycleTime_) continue;
            burstDone_[i] = true;
            EmitNow(def_.bursts[i].count);
        }
    };
    // Only the time left after the delay counts: a delay of 0.02 s in a 0.03 s step leaves 0.01 s
    // for the cycle.
    if (delayLeft_ > 0.f) {
        const float wait = std::min(delayLeft_, seconds);
        delayLeft_ -= wait;
        seconds -= wait;
        if (delayLeft_ > 0.f) return;
    }
    // Bursts at time 0 fire before any cycle time passes.
    fireDueBursts();
    while (seconds > 0.f) {
        const float left = def_.duration - cycleTime_;
        const bool reachesEnd = seconds >= left;
        const float step = reachesEnd ? left : seconds;
        // Fractions carry over: 10 per second at 0.04 s owes 0.4, then 0.8, then 1.2, which emits
        // one and keeps 0.2. The slack may round up a hair early, so the remainder is clamped at
        // 0.
        emissionDebt_ += static_cast<double>(def_.rateOverTime) * step;
        const double whole = std::floor(emissionDebt_ + kDebtSlack);
        emissionDebt_ = std::max(0.0, emissionDebt_ - whole);
        EmitNow(static_cast<int>(whole));
        // Set to the exact duration rather than summed, so a burst timed at the very end is not
        // missed through rounding. It fires below, before the wrap.
        cycleTime_ = reachesEnd ? def_.duration : cycleTime_ + step;
        seconds = reachesEnd ? seconds - left : 0.f;
        fireDueBursts();
        if (!reachesEnd) break;
        if (!def_.looping) {
            cycleTime_ = def_.duration;
            cycleDone_ = true;
            return;
        }
        cycleTime_ = 0.f;
        burstDone_.assign(def_.bursts.size(), false);
        fireDueBursts();
    }
}

// Particles over the cap are lost, not postponed: with 990 live of 1000, a count of 25 adds 10. A
// count of zero or less adds none.
void ParticleSystem::EmitNow(int count) {
    const int room = def_.maxParticles - static_cast<int>(particles_.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) particles_.push_back(NewParticle());
}

// The shape gives position and direction in local space, with +y as the default direction. The
// order of the random draws matters: changing it alters what a seeded run produces.
ParticleSystem::Particle ParticleSystem::NewParticle() const {
    const ParticleShape& shape = def_.shape;
    Vector2 position;
    Vector2 direction{0.f, 1.f};
    switch (shape.type) {
        case ParticleShapeType::Point:
            break;
        case ParticleShapeType::Circle: {
            direction = Rotated({1.f, 0.f}, Random::Range(0.f, shape.arc));
            // The square root spreads points evenly over the area: a draw of 0.25 lands at half
            // the radius, and the disc inside that is a quarter of the whole.
            const float r = shape.emitFromEdge ? shape.radius : shape.radius * std::sqrt(Random::value());
            position = direction * r;
            break;
        }
        case ParticleShapeType::Cone:
            position = {Random::Range(-shape.radius, shape.radius), 0.f};
            direction = Rotated({0.f, 1.f}, Random::Range(-shape.angle, shape.angle));
            break;
        case ParticleShapeType::Box:
            position = {Random::Range(-shape.boxSize.x, shape.boxSize.x) * 0.5f,
                        Random::Range(-shape.boxSize.y, shape.boxSize.y) * 0.5f};
            break;
        case ParticleShapeType::Sphere:
            position = Random::insideUnitCircle() * shape.radius;
            direction = Rotated({1.f, 0.f}, Random::Range(0.f, 360.f));
            break;
    }

    Particle p;
    // The floor keeps lifetime above zero, which normalizedAge divides by.
    p.lifetime = std::max(def_.startLifetime.Draw(), 1e-3f);
    const float speed = def_.startSpeed.Draw();
    p.startSize = std::max(def_.startSize.Draw(), 0.f);
    p.rotation = def_.startRotation.Draw();
    p.angularVelocity = def_.rotationOverLifetime.Draw();
    p.startColor = def_.startColor.Draw();
    const Vector3 localPosition{position.x, position.y, 0.f};
    const Vector3 localVelocity{direction.x * speed, direction.y * speed, 0.f};
    // Converted once, at birth, so later moves of the transform do not carry the particle along.
    if (def_.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(localPosition);
        p.velocity = t.TransformVector(localVelocity);
    } else {
        p.position = localPosition;
        p.velocity = localVelocity;
    }
    return p;
}

Vector3 ParticleSystem::ToWorld(const Vector3& point) const {
    return def_.simulationSpace == ParticleSimulationSpace::World ? point : transform().TransformPoint(point);
}

// An empty system gives a zero-size box at its own position. Otherwise the box starts from the
// first particle, so the system's position is not included unless particles are there.
Bounds ParticleSystem::bounds() const {
    const Transform& t = transform();
    if (particles_.empty()) return Bounds(t.position(), Vector3::zero());
    const Vector3 scale = t.lossyScale();
    const float scaleFactor = std::max(std::fabs(scale.x), std::fabs(scale.y));
    Bounds out(ToWorld(particles_.front().position), Vector3::zero());
    for (const Particle& p : particles_) {
        const float half = 0.5f * p.startSize * def_.sizeOverLifetime.Evaluate(p.normalizedAge()) * scaleFactor;
        const Vector3 world = ToWorld(p.position);
        out.Encapsulate(Bounds(world, Vector3(half * 2.f, half * 2.f, 0.f)));
    }
    return out;
}

void ParticleSystem::Render(const RenderContext& context) {
    DrawParticles(context.device, [&context](const Vector3& world) { return context.ToScreen(world); });
}

void ParticleSystem::DrawParticles(RenderDevice& device,
                                   const std::function<Vector2(const Vector3&)>& worldToPixels) const {
    if (particles_.empty()) return;
    const std::shared_ptr<Sprite>& sprite = def_.sprite ? def_.sprite : DefaultDot();
    if (!sprite || !sprite->texture()) return;
    const Texture2D& texture = *sprite->texture();
    const Rect rect = sprite->rect();
    const float texW = static_cast<float>(texture.width());
    const float texH = static_cast<float>(texture.height());
    // Texture coordinates run from 0 to 1 over the whole texture, so a sprite cut from a sheet
    // covers just its share.
    const float u0 = rect.xMin() / texW, u1 = rect.xMax() / texW;
    const float v0 = rect.yMin() / texH, v1 = rect.yMax() / texH;
    // A particle's size is its width; the sprite's own proportions give its height.
    const float aspect = rect.width > 0.f ? rect.height / rect.width : 1.f;

    const Transform& t = transform();
    const bool local = def_.simulationSpace == ParticleSimulationSpace::Local;
    const Vector3 scale = t.lossyScale();

    QuadDraw quad;
    quad.texture = &texture;
    quad.uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
    for (const Particle& p : particles_) {
        const float life = p.normalizedAge();
        Color color = p.startColor * def_.colorOverLifetime.Evaluate(life);
        if (color.a <= 0.f) continue;
        const float size = p.startSize * def_.sizeOverLifetime.Evaluate(life);
        if (size <= 0.f) continue;
        const float halfW = size * 0.5f;
        const float halfH = halfW * aspect;
        // Lower left, lower right, upper right, upper left: the same order as quad.uvs, or the
        // image would be flipped or twisted.
        static constexpr float kCornerSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            const Vector2 offset = Rotated({kCornerSigns[i][0] * halfW, kCornerSigns[i][1] * halfH}, p.rotation);
            Vector3 corner;
            // A local particle goes through the full transform, so its quad turns and scales with
            // the system. A world particle is already placed, so only its size takes the scale.
            if (local) {
                corner = t.TransformPoint(p.position + Vector3(offset.x, offset.y, 0.f));
            } else {
                corner = p.position + Vector3(offset.x * scale.x, offset.y * scale.y, 0.f);
            }
            quad.corners[i] = worldToPixels(corner);
        }
        // The whole texture's size on screen decides the raster of vector art.
        const float widthPx = std::hypot(quad.corners[1].x - quad.corners[0].x, quad.corners[1].y - quad.corners[0].y);
        const float heightPx = std::hypot(quad.corners[3].x - quad.corners[0].x, quad.corners[3].y - quad.corners[0].y);
        // Scales the sprite's drawn size up to the whole texture: a 64-wide sprite in a 256-wide
        // texture, drawn 32 pixels wide, asks for 128.
        quad.rasterWidth = rect.width > 0.f ? static_cast<int>(std::ceil(widthPx * texW / rect.width)) : 0;
        quad.rasterHeight = rect.height > 0.f ? static_cast<int>(std::ceil(heightPx * texH / rect.height)) : 0;
        quad.color = color;
        device.DrawQuad(quad);
    }
}

}  // namespace engine
