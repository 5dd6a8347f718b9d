/*
 * Builds the finger object in code: a skeleton with a hand and a ripple ring, its clips, and the
 * components that play them. BuildFinger calls BuildSkeleton, whose helpers share the same lifted
 * and pressed poses so that clips can follow one another without a jump. The object's origin is
 * the touch point, so tweens that move the object place the fingertip. Clip names have to match
 * those FingerAnimationName returns or the primitives put together, since clips are requested by
 * name.
 */
#include "toolkit/tutorials/finger_template.hpp"

#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/render/animation/skeleton_data.hpp"
#include "engine/render/sprite_library.hpp"
#include "toolkit/tutorials/finger.hpp"
#include "toolkit/tutorials/finger_manager.hpp"

namespace Zorv_Tutorials {
namespace {

using engine::Key;
using engine::SkeletonClip;
using engine::Vector2;

// The hand leans 20 degrees so the finger points up and to the left, the palm below right of the
// tip. Lifted, the hand stands a little off the touch and a little larger (nearer the eye).
constexpr float kLean = 20.f;
// Offsets of the fingertip from the touch point: pressed sits exactly on it, lifted 0.12 units to
// the right and below.
const Vector2 kLifted{0.12f, -0.12f};
const Vector2 kPressed{0.f, 0.f};
const Vector2 kLiftedScale{1.05f, 1.05f};
const Vector2 kPressedScale{0.9f, 0.9f};
const Vector2 kNone{0.f, 0.f};
constexpr float kPress = 0.15f;  // seconds from lifted to pressed

Vector2 Along(Vector2 direction, float distance) { return {direction.x * distance, direction.y * distance}; }
Vector2 Plus(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 Uniform(float s) { return {s, s}; }

// One press of the hand: lifted, pressed at `down`, held until `up`, lifted at `end`; the ring
// spreads from the press.
SkeletonClip TapClip(const std::string& name, float length, float down, float up, Vector2 pressedScale,
                     Vector2 liftedScale) {
    // Tap passes 0.6, 0.2 and 0.32: the hand goes down for 0.2 s, holds for 0.12 s and lifts for
    // 0.28 s. The ring's keys 0.001 s apart make it appear and vanish at once instead of growing
    // from nothing: it shows at 0.201, spreads until 0.5 and is gone at 0.501. Key times must stay
    // in ascending order, so down has to come well before length - 0.1.
    return SkeletonClip::Build(name, length)
        .Translate("hand", {{0.f, kLifted}, {down, kPressed}, {up, kPressed}, {length, kLifted}})
        .Scale("hand", {{0.f, liftedScale}, {down, pressedScale}, {up, pressedScale}, {length, liftedScale}})
        .Scale("ripple", {{0.f, kNone}, {down, kNone}, {down + 0.001f, Uniform(0.3f)}, {length - 0.1f, Uniform(1.3f)},
                          {length - 0.099f, kNone}, {length, kNone}})
        .Done();
}

// A hand that presses at the start and holds, moved by the given translate keys; the ring stays
// small under the tip.
SkeletonClip::Builder Pressed(const std::string& name, float length) {
    SkeletonClip::Builder b = SkeletonClip::Build(name, length);
    // With length 1 the hand is down at 0.15, stays down until 0.85 and is lifted at 1. The length
    // must exceed twice kPress, a little over 0.3 s, or the keys would cross.
    b.Scale("hand", {{0.f, kLiftedScale}, {kPress, kPressedScale}, {length - kPress, kPressedScale}, {length, kLiftedScale}});
    b.Scale("ripple", {{0.f, kNone}, {kPress, kNone}, {kPress + 0.001f, Uniform(0.5f)}, {length - kPress, Uniform(0.6f)},
                       {length - kPress + 0.001f, kNone}, {length, kNone}});
    // Returned unfinished, so that the caller can add its own translate and rotate keys before
    // Done.
    return b;
}

std::shared_ptr<engine::SkeletonData> BuildSkeleton() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "Finger";
    data->AddBone({.name = "root"});
    // The ring and the hand are siblings under root, so turning or scaling the hand leaves the
    // ring as it is.
    data->AddBone({.name = "ripple", .parent = "root"});
    // This bone's origin is the fingertip, so the hand leans and scales about the tip. The hand
    // slot below shifts the picture to suit: its centre (80, 110) lies 20 px right of and 104 px
    // below the tip, which gives 0.2 and -1.04 at 100 px per unit.
    data->AddBone({.name = "hand", .parent = "root", .rotation = kLean});
    data->AddSlot({.name = "ripple", .bone = "ripple", .sprite = engine::SpriteLibrary::Load("Tutorial/finger_ripple")});
    // The sprite's centre, seen from the tip of the finger (sprite 160 x 220 px, tip at 60, 6).
    data->AddSlot({.name = "hand", .bone = "hand", .sprite = engine::SpriteLibrary::Load("Tutorial/finger_hand"),
                   .offset = {0.2f, -1.04f}});

    data->AddAnimation(TapClip("Tap", 0.6f, 0.2f, 0.32f, kPressedScale, kLiftedScale));
    // The timing of Tap with a wider swing: scale 1.2 down to 0.8 instead of 1.05 down to 0.9.
    data->AddAnimation(TapClip("Tap_Scaling", 0.6f, 0.2f, 0.32f, Uniform(0.8f), Uniform(1.2f)));
    // Ends pressed with the ring at 0.7, exactly where Tap_Down_Idle begins, so the queued idle
    // clip takes over without a jump.
    data->AddAnimation(SkeletonClip::Build("Tap_Down", 0.3f)
                           .Translate("hand", {{0.f, kLifted}, {0.2f, kPressed}, {0.3f, kPressed}})
                           .Scale("hand", {{0.f, kLiftedScale}, {0.2f, kPressedScale}, {0.3f, kPressedScale}})
                           .Scale("ripple", {{0.f, kNone}, {0.2f, kNone}, {0.201f, Uniform(0.3f)}, {0.3f, Uniform(0.7f)}})
                           .Done());
    // Starts from the pressed pose and ends lifted, the pose in which Idle begins. The ring is
    // hidden from the first key.
    data->AddAnimation(SkeletonClip::Build("Tap_Up", 0.3f)
                           .Translate("hand", {{0.f, kPressed}, {0.3f, kLifted}})
                           .Scale("hand", {{0.f, kPressedScale}, {0.3f, kLiftedScale}})
                           .Scale("ripple", {{0.f, kNone}, {0.3f, kNone}})
                           .Done());
    // First and last keys are equal, so the clip loops without a seam; Drag plays it that way for
    // the whole move.
    data->AddAnimation(SkeletonClip::Build("Tap_Down_Idle", 1.f)
                           .Translate("hand", {{0.f, kPressed}, {1.f, kPressed}})
                           .Scale("hand", {{0.f, kPressedScale}, {1.f, kPressedScale}})
                           .Scale("ripple", {{0.f, Uniform(0.7f)}, {0.5f, Uniform(1.f)}, {1.f, Uniform(0.7f)}})
                           .Done());
    // A slow bob: the hand's height goes from -0.12 to -0.06 and back, ending where it began so
    // that it can loop.
    data->AddAnimation(SkeletonClip::Build("Idle", 1.2f)
                           .Translate("hand", {{0.f, kLifted}, {0.6f, Plus(kLifted, {0.f, 0.06f})}, {1.2f, kLifted}})
                           .Scale("hand", {{0.f, kLiftedScale}, {1.2f, kLiftedScale}})
                           .Scale("ripple", {{0.f, kNone}, {1.2f, kNone}})
                           .Done());
    // The pressed hand slides from the touch point to (0.6, 0.6) by 0.75 s, then ends lifted at
    // (0.72, 0.48).
    data->AddAnimation(Pressed("Zoom_In", 1.f).Translate("hand", {{0.f, kLifted}, {kPress, kPressed}, {0.75f, {0.6f, 0.6f}},
                                                                  {1.f, Plus({0.6f, 0.6f}, kLifted)}}).Done());
    // The same stroke backwards, from (0.72, 0.48) to the lifted pose at the touch point.
    data->AddAnimation(Pressed("Zoom_Out", 1.f).Translate("hand", {{0.f, Plus({0.6f, 0.6f}, kLifted)}, {kPress, {0.6f, 0.6f}},
                                                                   {0.75f, kPressed}, {1.f, kLifted}}).Done());
    // Two presses, at 0.15 and 0.45 s, each with its own ring. The hand rests lifted from 0.65 s
    // on, which separates one pair from the next when the clip loops.
    data->AddAnimation(SkeletonClip::Build("Double_Tap", 0.8f)
                           .Translate("hand", {{0.f, kLifted}, {0.15f, kPressed}, {0.3f, kLifted}, {0.45f, kPressed},
                                               {0.65f, kLifted}, {0.8f, kLifted}})
                           .Scale("hand", {{0.f, kLiftedScale}, {0.15f, kPressedScale}, {0.3f, kLiftedScale},
                                           {0.45f, kPressedScale}, {0.65f, kLiftedScale}, {0.8f, kLiftedScale}})
                           .Scale("ripple", {{0.f, kNone}, {0.15f, kNone}, {0.151f, Uniform(0.3f)}, {0.3f, Uniform(0.9f)},
                                             {0.301f, kNone}, {0.45f, kNone}, {0.451f, Uniform(0.3f)}, {0.7f, Uniform(1.3f)},
                                             {0.701f, kNone}, {0.8f, kNone}})
                           .Done());

    // Pointing: the hand turns to point along the direction and nods towards the spot.
    struct Way {
        const char* name;
        Vector2 direction;
        float turn;  // degrees added to the lean so the finger points along the direction
    };
    // Angles grow counterclockwise from up, and the bone already leans 20 degrees, so the lean is
    // taken off each. Right gets -110, and -110 + 20 = -90 points the finger right; Down gets 160,
    // which adds up to 180.
    const Way ways[] = {{"Up", {0.f, 1.f}, -kLean}, {"Down", {0.f, -1.f}, 180.f - kLean},
                        {"Left", {-1.f, 0.f}, 90.f - kLean}, {"Right", {1.f, 0.f}, -90.f - kLean}};
    for (const Way& way : ways) {
        // The negative distance places the tip behind the spot it points at. For Up it moves
        // between 0.45 and 0.2 units below the spot and never covers it.
        const Vector2 far = Along(way.direction, -0.45f);
        const Vector2 near = Along(way.direction, -0.2f);
        data->AddAnimation(SkeletonClip::Build(std::string("Point_") + way.name, 1.f)
                               .Translate("hand", {{0.f, far}, {0.5f, near}, {1.f, far}})
                               .Rotate("hand", {{0.f, way.turn}, {1.f, way.turn}})
                               .Scale("hand", {{0.f, kLiftedScale}, {1.f, kLiftedScale}})
                               .Scale("ripple", {{0.f, kNone}, {1.f, kNone}})
                               .Done());
        // In place: press, stroke 1.5 units along the direction, lift and come back lifted.
        const Vector2 end = Along(way.direction, 1.5f);
        // For Right the hand presses at (0, 0), reaches (1.5, 0) at 0.65 s, lifts to (1.62, -0.12)
        // by 0.85 s and is back at the start by 1 s.
        data->AddAnimation(Pressed(std::string("Swipe_") + way.name, 1.f)
                               .Translate("hand", {{0.f, kLifted}, {kPress, kPressed}, {0.65f, end},
                                                   {0.85f, Plus(end, kLifted)}, {1.f, kLifted}})
                               .Done());
        // The tween moves the object; the hand only presses, holds and lifts.
        data->AddAnimation(Pressed(std::string("Swipe_") + way.name + "_Stationary", 1.f)
                               .Translate("hand", {{0.f, kLifted}, {kPress, kPressed}, {1.f - kPress, kPressed}, {1.f, kLifted}})
                               .Done());
    }

    // Turns to the full angle by 0.6 s and back to zero by 1.05 s, all while pressed, so the hand
    // lifts in its usual pose. Negative degrees turn clockwise.
    const auto twist = [](const std::string& name, float degrees) {
        return Pressed(name, 1.2f)
            .Translate("hand", {{0.f, kLifted}, {kPress, kPressed}, {1.2f - kPress, kPressed}, {1.2f, kLifted}})
            .Rotate("hand", {{0.f, 0.f}, {kPress, 0.f}, {0.6f, degrees}, {1.2f - kPress, 0.f}, {1.2f, 0.f}})
            .Done();
    };
    data->AddAnimation(twist("Twist_ClockWise", -45.f));
    data->AddAnimation(twist("Twist_AntiClockWise", 45.f));
    // The same motion under a second name. The enumeration has no member for it, so it has to be
    // requested by its clip name.
    data->AddAnimation(twist("Twist_CounterClockWise", 45.f));

    // The turning speed is constant at 150 degrees per second: 15 degrees in the first and last
    // 0.1 s, and 30 degrees in each 0.2 s swing between them. It ends at zero, so it can loop.
    data->AddAnimation(SkeletonClip::Build("Shake", 0.8f)
                           .Translate("hand", {{0.f, kLifted}, {0.8f, kLifted}})
                           .Rotate("hand", {{0.f, 0.f}, {0.1f, 15.f}, {0.3f, -15.f}, {0.5f, 15.f}, {0.7f, -15.f}, {0.8f, 0.f}})
                           .Scale("hand", {{0.f, kLiftedScale}, {0.8f, kLiftedScale}})
                           .Scale("ripple", {{0.f, kNone}, {0.8f, kNone}})
                           .Done());
    // Short rubbing strokes, 0.3 units to either side. The hand is back in the middle at 0.85 s,
    // just when Pressed begins to lift it.
    data->AddAnimation(Pressed("Clean", 1.f)
                           .Translate("hand", {{0.f, kLifted}, {kPress, kPressed}, {0.35f, {0.3f, 0.05f}},
                                               {0.6f, {-0.3f, -0.05f}}, {0.85f, kPressed}, {1.f, kLifted}})
                           .Done());
    // Wider strokes than Clean, 0.8 units to the left and then to the right. The return at 1.05 s
    // again meets the start of the lift, 1.2 - 0.15.
    data->AddAnimation(Pressed("Wipe", 1.2f)
                           .Translate("hand", {{0.f, kLifted}, {kPress, kPressed}, {0.4f, {-0.8f, 0.f}},
                                               {0.85f, {0.8f, 0.f}}, {1.05f, kPressed}, {1.2f, kLifted}})
                           .Done());
    return data;
}

engine::GameObject& BuildFinger() {
    engine::GameObject& root = engine::GameObject::Create("FingerTemplate");
    auto& skeleton = root.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetSkeletonData(BuildSkeleton());
    skeleton.SetSortingLayerName("Front");
    skeleton.sortingOrder = 1000;
    skeleton.SetAnimation(0, "Idle", true);
    auto& finger = root.AddComponent<Finger>();
    // Finger's pause, resume and clip calls all go through this reference; left unset, Pause and
    // Resume would silently do nothing.
    finger.skeleton = &skeleton;
    root.AddComponent<FingerPointer>();
    return root;
}

}  // namespace

// Has to run before FingerManager::Init, which loads the template from this same path.
void RegisterFingerTemplate() { engine::Templates::Register(FingerManager::kTemplatePath, BuildFinger); }

}  // namespace Zorv_Tutorials
