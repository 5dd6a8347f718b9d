/*
 * Builds the menu rocket's skeleton entirely in code: bones first, then the sprites hung on them,
 * then the clips that move them. The three are tied together by name, so a renamed bone must be
 * changed in its slots, its child bones and the clips' keys as well. Clip keys are relative to the
 * setup pose: a translation of zero and a scale of one leave the rocket standing on the pad. Build
 * fills the data while it is still mutable, and callers receive it as const.
 */
#include "map/menu_rocket.hpp"

#include "engine/render/sprite_library.hpp"

namespace Core {
namespace {

using engine::Key;
using engine::SkeletonClip;
using engine::Vector2;

// Multipliers of the setup scale: the flame, the smoke and the lids are drawn at full size in the
// setup pose and hidden by the clips.
const Vector2 kHidden{0.f, 0.f};
const Vector2 kFull{1.f, 1.f};
// An open lid keeps its width and loses its height. The lid's sprite hangs below its bone, so
// scaling y from 1 to 0 rolls it up towards the bone instead of shrinking it to its middle.
const Vector2 kOpen{1.f, 0.f};     // eyelids up
const Vector2 kClosed{1.f, 1.f};   // eyelids down over the eyes
const Vector2 kRest{0.f, 0.f};

// The keys every clip shares: no flame, no smoke, eyes open, over `length` seconds.
SkeletonClip::Builder Calm(const char* name, float length) {
    // Two equal keys, at the start and the end, hold a value for the whole clip. The rocket bone
    // is not keyed here, so the caller must add its translation and scale, or a pose from the clip
    // before could remain.
    SkeletonClip::Builder b = SkeletonClip::Build(name, length);
    b.Scale("flame", {{0.f, kHidden}, {length, kHidden}});
    b.Scale("smoke", {{0.f, kHidden}, {length, kHidden}});
    b.Scale("lidL", {{0.f, kOpen}, {length, kOpen}});
    b.Scale("lidR", {{0.f, kOpen}, {length, kOpen}});
    return b;
}

// The clips are made to follow one another: arrival ends with the rocket at rest, full size and
// without flame or smoke, which is the pose where idle, blink and tap both begin and end. The
// flight away starts from it too, but ends 12 units up with the flame lit, so it needs the arrival
// after it to bring the rocket back.
std::shared_ptr<engine::SkeletonData> Build() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "MenuRocket";
    const auto sprite = [](const char* name) { return engine::SpriteLibrary::Load(std::string("Menu/") + name); };

    data->AddBone({.name = "root"});
    // The smoke hangs on the root, not on the rocket, so it stays at the pad while the rocket
    // climbs.
    data->AddBone({.name = "smoke", .parent = "root", .position = {0.f, 0.3f}});
    // The rocket's origin is the bottom of its body, so a squash presses it onto the pad.
    data->AddBone({.name = "rocket", .parent = "root", .position = {0.f, 0.2f}});
    // The flame is a child of the rocket and so moves and squashes with it.
    data->AddBone({.name = "flame", .parent = "rocket", .position = {0.f, 0.05f}});
    data->AddBone({.name = "window", .parent = "rocket", .position = {0.f, 2.6f}});
    data->AddBone({.name = "lidL", .parent = "window", .position = {-0.3f, 0.38f}});
    data->AddBone({.name = "lidR", .parent = "window", .position = {0.3f, 0.38f}});

    // Draw order: the flame behind everything, the smoke in front of the rocket's foot.
    data->AddSlot({.name = "flame", .bone = "flame", .sprite = sprite("rocket_flame"), .offset = {0.f, -1.05f}});
    // The fins come before the body so that it covers their inner edges. Slot offsets count from
    // the bone: the body's sprite sits 0.2 + 2.1 = 2.3 units above the pad.
    data->AddSlot({.name = "finL", .bone = "rocket", .sprite = sprite("rocket_fin_left"), .offset = {-1.3f, 0.7f}});
    data->AddSlot({.name = "finR", .bone = "rocket", .sprite = sprite("rocket_fin_right"), .offset = {1.3f, 0.7f}});
    data->AddSlot({.name = "body", .bone = "rocket", .sprite = sprite("rocket_body"), .offset = {0.f, 2.1f}});
    data->AddSlot({.name = "nose", .bone = "rocket", .sprite = sprite("rocket_nose"), .offset = {0.f, 4.9f}});
    data->AddSlot({.name = "window", .bone = "window", .sprite = sprite("rocket_window")});
    data->AddSlot({.name = "eyeL", .bone = "window", .sprite = sprite("rocket_eye"), .offset = {-0.3f, 0.15f}});
    data->AddSlot({.name = "eyeR", .bone = "window", .sprite = sprite("rocket_eye"), .offset = {0.3f, 0.15f}});
    // The lids follow the eyes in the list to be drawn over them. In the window's space a closed
    // lid is centred at 0.38 - 0.24 = 0.14, almost on the eye at 0.15.
    data->AddSlot({.name = "lidL", .bone = "lidL", .sprite = sprite("rocket_lid"), .offset = {0.f, -0.24f}});
    data->AddSlot({.name = "lidR", .bone = "lidR", .sprite = sprite("rocket_lid"), .offset = {0.f, -0.24f}});
    data->AddSlot({.name = "smile", .bone = "window", .sprite = sprite("rocket_smile"), .offset = {0.f, -0.32f}});
    data->AddSlot({.name = "smoke", .bone = "smoke", .sprite = sprite("rocket_smoke"), .offset = {0.f, 0.4f}});

    // Down from above the screen, braking; the flame dies as it touches; squash, puff, settle.
    data->AddAnimation(SkeletonClip::Build(kRocketArrives, 1.6f)
                           .Translate("rocket", {{0.f, {0.f, 11.f}}, {0.4f, {0.f, 3.f}}, {0.62f, {0.f, 0.5f}},
                                                 {0.7f, kRest}, {1.6f, kRest}})
                           .Scale("rocket", {{0.f, kFull}, {0.7f, kFull}, {0.82f, {1.14f, 0.84f}}, {0.95f, {0.95f, 1.06f}},
                                             {1.06f, {1.02f, 0.98f}}, {1.15f, kFull}, {1.6f, kFull}})
                           .Scale("flame", {{0.f, {1.f, 1.2f}}, {0.5f, kFull}, {0.66f, {0.6f, 0.5f}}, {0.72f, kHidden},
                                            {1.6f, kHidden}})
                           .Scale("smoke", {{0.f, kHidden}, {0.62f, kHidden}, {0.85f, kFull}, {1.2f, {1.2f, 0.9f}},
                                            {1.5f, kHidden}, {1.6f, kHidden}})
                           .Scale("lidL", {{0.f, kOpen}, {1.6f, kOpen}})
                           .Scale("lidR", {{0.f, kOpen}, {1.6f, kOpen}})
                           .Done());
    // The first and last keys match, so the bob can loop without a jump.
    data->AddAnimation(Calm(kRocketIdle, 2.f)
                           .Translate("rocket", {{0.f, kRest}, {1.f, {0.f, 0.12f}}, {2.f, kRest}})
                           .Scale("rocket", {{0.f, kFull}, {2.f, kFull}})
                           .Done());
    // Calm is not used because it would key the lids open throughout. Here they close in 0.15 s,
    // stay shut for 0.1 s and open in another 0.15 s.
    data->AddAnimation(SkeletonClip::Build(kRocketBlink, 0.6f)
                           .Translate("rocket", {{0.f, kRest}, {0.6f, kRest}})
                           .Scale("rocket", {{0.f, kFull}, {0.6f, kFull}})
                           .Scale("flame", {{0.f, kHidden}, {0.6f, kHidden}})
                           .Scale("smoke", {{0.f, kHidden}, {0.6f, kHidden}})
                           .Scale("lidL", {{0.f, kOpen}, {0.15f, kClosed}, {0.25f, kClosed}, {0.4f, kOpen}, {0.6f, kOpen}})
                           .Scale("lidR", {{0.f, kOpen}, {0.15f, kClosed}, {0.25f, kClosed}, {0.4f, kOpen}, {0.6f, kOpen}})
                           .Done());
    // Width and height change in opposite directions, so the area stays nearly the same: 1.12 x
    // 0.86 is about 0.96.
    data->AddAnimation(Calm(kRocketTap, 0.4f)
                           .Translate("rocket", {{0.f, kRest}, {0.4f, kRest}})
                           .Scale("rocket", {{0.f, kFull}, {0.12f, {1.12f, 0.86f}}, {0.26f, {0.92f, 1.1f}}, {0.4f, kFull}})
                           .Done());
    // Ignition and a shake on the pad, then up and away; the smoke stays on the pad.
    data->AddAnimation(SkeletonClip::Build(kRocketFliesAway, 1.5f)
                           .Translate("rocket", {{0.f, kRest}, {0.08f, {0.05f, 0.f}}, {0.16f, {-0.05f, 0.f}},
                                                 {0.24f, {0.05f, 0.f}}, {0.32f, {-0.05f, 0.f}}, {0.4f, {0.04f, 0.05f}},
                                                 {0.5f, {0.f, 0.3f}}, {0.8f, {0.f, 2.5f}}, {1.5f, {0.f, 12.f}}})
                           .Scale("rocket", {{0.f, kFull}, {1.5f, kFull}})
                           .Scale("flame", {{0.f, kHidden}, {0.25f, kFull}, {0.6f, {1.1f, 1.4f}}, {1.5f, {1.2f, 1.6f}}})
                           .Scale("smoke", {{0.f, kHidden}, {0.35f, kFull}, {1.2f, {1.4f, 1.2f}}, {1.5f, {1.5f, 1.2f}}})
                           .Scale("lidL", {{0.f, kOpen}, {1.5f, kOpen}})
                           .Scale("lidR", {{0.f, kOpen}, {1.5f, kOpen}})
                           .Done());
    return data;
}

}  // namespace

std::shared_ptr<const engine::SkeletonData> BuildMenuRocketSkeleton() { return Build(); }

}  // namespace Core
