/*
 * Assembles a level badge from sprites, a sparkle ring, a collider, an animator and a MapItem, and
 * computes the dots of the way that leads to it. BuildLevelBadge lays everything out at one design
 * size and scales the root. The pad, picture and padlock hang under "Body", which the animator
 * squashes and bounces, while the stars, dots and sparkle ring hang on the root and keep still.
 * The animation clips find their targets by path, so the child names in BuildLevelBadge and in
 * MakeBadgeAnimator must agree.
 */
#include "map/level_badge.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "map/map_item.hpp"
#include "map/map_levels.hpp"

namespace GameMap {

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::Vector3;

// A space badge of size 3 gets a root scale of 3 / 1.6 = 1.875; a ground badge gets 1.
constexpr float kDesign = 1.6f;  // the badge is laid out at the ground size and scaled from it
const Color kLockedTint{0.62f, 0.64f, 0.7f, 0.5f};  // a pale grey over the light pad

engine::SpriteRenderer& Picture(GameObject& go, const std::string& sprite, int order) {
    auto& renderer = go.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(engine::SpriteLibrary::Load(sprite));
    renderer.SetSortingLayerName("Item");
    renderer.sortingOrder = order;
    return renderer;
}

// Places the child in the parent's own space, so offsets are in design units and grow with the
// badge.
GameObject& Child(const std::string& name, engine::Transform& parent, Vector3 local, float scale = 1.f) {
    GameObject& go = GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(local);
    go.transform().SetLocalScale({scale, scale, 1.f});
    return go;
}

// Builds the clips first and then the states and transitions that use them. BadgeAnimator calls
// this once.
std::shared_ptr<const engine::AnimatorController> MakeBadgeAnimator() {
    const Vector3 one{1.f, 1.f, 1.f};
    const Vector3 zero{0.f, 0.f, 1.f};
    // Sets the padlock's scale back to one as well as showing it, because Unlock leaves that scale
    // at zero and an active padlock would still be invisible.
    auto locked = AnimationClip::Build("Locked", 0.1f)
                      .Active("Body/Padlock", {{0.f, true}})
                      .Scale("Body/Padlock", {{0.f, one}, {0.1f, one}})
                      .Scale("Body", {{0.f, one}, {0.1f, one}})
                      .Done();
    // The padlock swells to 1.35, shrinks to nothing by 0.4 s and is switched off at 0.44 s, just
    // before the clip ends, so the switch is not seen.
    auto unlock = AnimationClip::Build("Unlock", 0.45f)
                      .Scale("Body/Padlock", {{0.f, one}, {0.15f, {1.35f, 1.35f, 1.f}}, {0.4f, zero}, {0.45f, zero}})
                      .Active("Body/Padlock", {{0.f, true}, {0.44f, false}})
                      .Scale("Body", {{0.f, one}, {0.15f, {0.92f, 0.92f, 1.f}}, {0.45f, one}})
                      .Done();
    auto unlocked = AnimationClip::Build("Unlocked", 0.1f)
                        .Active("Body/Padlock", {{0.f, false}})
                        .Scale("Body", {{0.f, one}, {0.1f, one}})
                        .Done();
    // The bounce fills the first 0.7 s and the badge rests for the other 0.7 s before the loop
    // repeats.
    auto next = AnimationClip::Build("Next", 1.4f)
                    .Active("Body/Padlock", {{0.f, false}})
                    .Scale("Body", {{0.f, one}, {0.35f, {1.12f, 1.12f, 1.f}}, {0.7f, one}, {1.4f, one}})
                    .Loop()
                    .Done();
    auto select = AnimationClip::Build("Select", 0.3f)
                      .Scale("Body", {{0.f, one}, {0.1f, {1.18f, 0.82f, 1.f}}, {0.2f, {0.92f, 1.08f, 1.f}}, {0.3f, one}})
                      .Done();
    auto controller = std::make_shared<engine::AnimatorController>();
    using engine::AnimatorParameterType;
    using engine::ConditionMode;
    // An empty "from" means any state, and canTransitionToSelf = false keeps a second tap from
    // restarting a running squash. Ways with an exit time wait for their clip to finish. Out of
    // Unlock and Select the way without a condition comes last, as the fallback when neither
    // "Next" nor the locked case applies.
    controller->AddParameter("Unlocked", AnimatorParameterType::Bool)
        .AddParameter("Next", AnimatorParameterType::Bool)
        .AddParameter("select", AnimatorParameterType::Trigger)
        .AddState("Locked", locked)
        .AddState("Unlock", unlock)
        .AddState("Unlocked", unlocked)
        .AddState("Next", next)
        .AddState("Select", select)
        .AddTransition({.from = "", .to = "Select", .conditions = {{"select"}}, .canTransitionToSelf = false})
        .AddTransition({.from = "Locked", .to = "Unlock", .conditions = {{"Unlocked"}}})
        .AddTransition({.from = "Unlock", .to = "Next", .conditions = {{"Next"}}, .hasExitTime = true})
        .AddTransition({.from = "Unlock", .to = "Unlocked", .hasExitTime = true})
        .AddTransition({.from = "Unlocked", .to = "Next", .conditions = {{"Next"}}})
        .AddTransition({.from = "Select", .to = "Locked", .conditions = {{"Unlocked", ConditionMode::IfNot}}, .hasExitTime = true})
        .AddTransition({.from = "Select", .to = "Next", .conditions = {{"Next"}}, .hasExitTime = true})
        .AddTransition({.from = "Select", .to = "Unlocked", .hasExitTime = true});
    return controller;
}

// The radius of 0.95 lies just outside the pad's 0.8, so the sparkles circle the rim. At 9 a
// second living up to 1.2 s, about 11 are visible at once.
engine::ParticleSystemDef SparkleRing() {
    engine::ParticleSystemDef def;
    def.duration = 2.f;
    def.startLifetime = {0.8f, 1.2f};
    def.startSpeed = {0.05f, 0.2f};
    // One size and one colour, unchanged over life: the renderer keeps a copy of the picture per
    // drawn size and per tint, so a particle that grows or fades makes a new one every frame.
    def.startSize = 0.24f;
    def.startColor = Color::FromHex("#FFE58A");
    def.rateOverTime = 9.f;
    def.shape = {.type = engine::ParticleShapeType::Circle, .radius = 0.95f, .emitFromEdge = true};
    def.sprite = engine::SpriteLibrary::Load("Map/sparkle");
    def.sortingLayerName = "Item";
    def.sortingOrder = 30;
    def.playOnAwake = false;
    return def;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> BadgeAnimator() {
    // Built on the first call and kept for the life of the program. It is const because a change
    // would reach every badge.
    static const std::shared_ptr<const engine::AnimatorController> controller = MakeBadgeAnimator();
    return controller;
}

std::vector<Vector3> WayBetween(Vector3 from, Vector3 to, float gapFrom, float gapTo, int count) {
    std::vector<Vector3> points;
    const Vector3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Returns no dots when the gaps meet or overlap. With gaps of zero or more this also catches
    // two equal places, which would divide by zero below.
    if (length <= gapFrom + gapTo || count <= 0) return points;
    const float a = gapFrom / length;
    const float b = 1.f - gapTo / length;
    for (int i = 0; i < count; ++i) {
        // A single dot goes in the middle, which also avoids dividing by count - 1 = 0. For a
        // length of 10, gaps 1 and 2 and 4 dots, a is 0.1 and b is 0.8, so the dots lie at 1,
        // 3.33, 5.67 and 8.
        const float t = count == 1 ? (a + b) / 2.f : a + (b - a) * static_cast<float>(i) / static_cast<float>(count - 1);
        points.push_back(from + d * t);
    }
    return points;
}

Varnok::Map::MapItem& BuildLevelBadge(const BadgeDef& def) {
    const std::string scene = Zorv::ToString(def.scene);
    GameObject& root = GameObject::Create("Level_" + scene, def.parent);
    root.transform().SetPosition(def.position);
    const float scale = def.size / kDesign;
    root.transform().SetLocalScale({scale, scale, 1.f});

    GameObject& body = Child("Body", root.transform(), {});
    Picture(Child("Pad", body.transform(), {}), "Map/badge_pad", 10);
    // Starts in the locked tint, matching the padlock shown on top of it.
    Picture(Child("MainImg", body.transform(), {}), LevelPicture(def.scene), 11).color = kLockedTint;
    Picture(Child("Padlock", body.transform(), {0.5f, -0.5f, 0.f}), "Map/padlock", 13);

    // Three stars in an arc over the pad.
    const Vector3 starAt[] = {{-0.62f, 0.9f, 0.f}, {0.f, 1.12f, 0.f}, {0.62f, 0.9f, 0.f}};
    const float starTurn[] = {18.f, 0.f, -18.f};
    for (int i = 0; i < 3; ++i) {
        GameObject& star = Child("Star (" + std::to_string(i + 1) + ")", root.transform(), starAt[i]);
        star.transform().SetLocalEulerAngles({0.f, 0.f, starTurn[i]});
        Picture(star, "Map/star", 14);
    }

    GameObject& light = Child("MapTouchLight", root.transform(), {});
    light.AddComponent<engine::ParticleSystem>(SparkleRing());
    light.SetActive(false);

    int n = 0;
    for (const Vector3& at : def.way) {
        GameObject& dot = GameObject::Create("WayPoint (" + std::to_string(++n) + ")", &root.transform());
        // World positions, set after the root has its place and scale; moving the root later would
        // carry the dots along.
        dot.transform().SetPosition(at);
        dot.transform().SetLocalScale({1.f, 1.f, 1.f});
        Picture(dot, "Map/way_dot", 2);
    }

    // In design units like the children, so the root's scale brings it to the pad's real size.
    root.AddComponent<engine::CircleCollider2D>(kDesign / 2.f);
    root.AddComponent<engine::Animator>().SetController(BadgeAnimator());
    auto& level = root.AddComponent<Varnok::Map::MapItem>();
    level.curScene = def.scene;
    level.levelSpace = def.side;
    return level;
}

}  // namespace GameMap
