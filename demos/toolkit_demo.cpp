/*
 * Builds a playable scene where an astronaut patrols named points until the player taps or swipes,
 * then obeys the input and returns to its patrol. The builder creates the camera, backdrop, props,
 * astronaut, card and readout, and ends with a director holding references to the astronaut and
 * readout. Swipe events reach the director, which updates the readout, stops the patrol and walks
 * the astronaut; a second routine waits for the walk to end and starts the patrol again. Points,
 * panel and animated parts are found by name, so the names in the builder, clips and routines must
 * agree.
 */
#include "demos/toolkit_demo.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "demos/demo_parts.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/math/color.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/animation/animator_controller.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/waits.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "toolkit/cameras/camera_controller.hpp"
#include "toolkit/characters/player_controller.hpp"
#include "toolkit/input/swipe.hpp"
#include "toolkit/motion/static_params.hpp"
#include "toolkit/motion/transform_extensions.hpp"
#include "toolkit/panels/panel_align.hpp"
#include "toolkit/sorting/layer_controller.hpp"
#include "toolkit/sorting/layer_element.hpp"

namespace {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Varnok::PlayerController;
using Varnok::Swipe;

// Used both where the body is built and in each clip's position keys; the clips set the body's
// local position outright, so a separate number in either place would make the body jump when a
// clip starts.
constexpr float kBodyY = 1.7f;  // the astronaut's body centre above its feet

using demos::AddSprite;

// A prop that stands on the ground: the sorted object is at its foot, its picture above it.
GameObject& Prop(const char* name, const char* sprite, Vector2 foot, float height, float scale) {
    GameObject& prop = GameObject::Create(name);
    prop.transform().SetPosition({foot.x, foot.y, 0.f});
    GameObject& picture = GameObject::Create("Picture", &prop.transform());
    // A sprite is placed by its centre, so half the scaled height lifts its lower edge to the
    // foot: the fuel tank gets 1.7 * 1.1 / 2 = 0.935.
    picture.transform().SetLocalPosition({0.f, height * scale / 2.f, 0.f});
    picture.transform().SetLocalScale({scale, scale, 1.f});
    AddSprite(picture, sprite, "Item", 0);
    prop.AddComponent<Varnok::LayerElement>();
    return prop;
}

// Idle, walking, talking and both; the animator picks one from the "Walking" and "Talking" bools.
std::shared_ptr<engine::AnimatorController> AstronautController() {
    const Vector3 body{0.f, kBodyY, 0.f};
    const Vector3 up{0.f, kBodyY + 0.07f, 0.f};
    // The single keys for the legs and mouth hold them at rest. Without them a leg could stay at
    // the angle the walk left it, or the mouth stay open after talking.
    auto idle = AnimationClip::Build("Idle", 2.f)
                    .Position("Body", {{0.f, body}, {1.f, {0.f, kBodyY + 0.04f, 0.f}}, {2.f, body}})
                    .RotationZ("Legs/LegL", {{0.f, 0.f}})
                    .RotationZ("Legs/LegR", {{0.f, 0.f}})
                    .Active("Body/Mouth", {{0.f, false}})
                    .Loop()
                    .Done();
    // One loop is two steps: the legs swing in opposition between 18 and -18 degrees while the
    // body rises once per step, at 0.125 s and 0.375 s. The last key of each moving track equals
    // its first, so the loop has no jump.
    auto walk = AnimationClip::Build("Walk", 0.5f)
                    .Position("Body", {{0.f, body}, {0.125f, up}, {0.25f, body}, {0.375f, up}, {0.5f, body}})
                    .RotationZ("Legs/LegL", {{0.f, 18.f}, {0.25f, -18.f}, {0.5f, 18.f}})
                    .RotationZ("Legs/LegR", {{0.f, -18.f}, {0.25f, 18.f}, {0.5f, -18.f}})
                    .Active("Body/Mouth", {{0.f, false}})
                    .Loop()
                    .Done();
    // The mouth is shown for the first half of each 0.8 s loop and hidden for the second, while
    // the legs are held straight.
    auto talk = AnimationClip::Build("Talk", 0.8f)
                    .Position("Body", {{0.f, body}, {0.4f, {0.f, kBodyY + 0.03f, 0.f}}, {0.8f, body}})
                    .RotationZ("Legs/LegL", {{0.f, 0.f}})
                    .RotationZ("Legs/LegR", {{0.f, 0.f}})
                    .Active("Body/Mouth", {{0.f, true}, {0.4f, false}})
                    .Loop()
                    .Done();
    // Lasts 1 s so that two whole walk cycles of 0.5 s fit in it; the steps keep the pace of the
    // plain walk. The mouth opens twice, from 0 to 0.3 s and from 0.5 to 0.8 s.
    auto walkTalk = AnimationClip::Build("WalkTalk", 1.f)
                        .Position("Body", {{0.f, body}, {0.125f, up}, {0.25f, body}, {0.375f, up}, {0.5f, body},
                                           {0.625f, up}, {0.75f, body}, {0.875f, up}, {1.f, body}})
                        .RotationZ("Legs/LegL", {{0.f, 18.f}, {0.25f, -18.f}, {0.5f, 18.f}, {0.75f, -18.f}, {1.f, 18.f}})
                        .RotationZ("Legs/LegR", {{0.f, -18.f}, {0.25f, 18.f}, {0.5f, -18.f}, {0.75f, 18.f}, {1.f, -18.f}})
                        .Active("Body/Mouth", {{0.f, true}, {0.3f, false}, {0.5f, true}, {0.8f, false}})
                        .Loop()
                        .Done();
    using engine::AnimatorParameterType;
    using engine::ConditionMode;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter("Walking", AnimatorParameterType::Bool)
        .AddParameter("Talking", AnimatorParameterType::Bool)
        .AddParameter("WalkType", AnimatorParameterType::Int)
        .AddParameter("RandomOffset", AnimatorParameterType::Float)
        .AddState("Idle", idle)
        .AddState("Walk", walk)
        .AddState("Talk", talk)
        .AddState("WalkTalk", walkTalk)
        .SetDefaultState("Idle");
    const struct {
        const char* state;
        bool walking, talking;
    } moods[] = {{"Idle", false, false}, {"Walk", true, false}, {"Talk", false, true}, {"WalkTalk", true, true}};
    // The four moods cover the four pairs of the two bools, so exactly one transition matches at a
    // time: walking true with talking false gives "Walk". Not allowing a transition to self keeps
    // the current clip from starting over while its pair still holds.
    for (const auto& mood : moods) {
        controller->AddTransition({.from = "",
                                   .to = mood.state,
                                   .conditions = {{"Walking", mood.walking ? ConditionMode::If : ConditionMode::IfNot},
                                                  {"Talking", mood.talking ? ConditionMode::If : ConditionMode::IfNot}},
                                   .duration = 0.1f,
                                   .canTransitionToSelf = false});
    }
    return controller;
}

// The object stays inactive while it is put together, so its components wake up with the legs,
// body, mouth and animator controller already there. The child names must match the paths in the
// clips, such as "Legs/LegL" and "Body/Mouth".
GameObject& Astronaut(Vector2 foot) {
    GameObject& astronaut = GameObject::Create("Astronaut");
    astronaut.SetActive(false);
    astronaut.transform().SetPosition({foot.x, foot.y, 0.f});
    astronaut.transform().SetLocalScale({0.9f, 0.9f, 1.f});
    GameObject& legs = GameObject::Create("Legs", &astronaut.transform());
    for (const auto& [name, x] : {std::pair{"LegL", -0.3f}, std::pair{"LegR", 0.3f}}) {
        GameObject& leg = GameObject::Create(name, &legs.transform());
        leg.transform().SetLocalPosition({x, 0.37f, 0.f});
        AddSprite(leg, "ToolkitDemo/astronaut_leg", "Item", 0);
    }
    GameObject& body = GameObject::Create("Body", &astronaut.transform());
    body.transform().SetLocalPosition({0.f, kBodyY, 0.f});
    // Within the astronaut the legs have order 0, the body 1 and the mouth 2, so the body covers
    // the tops of the legs and the mouth shows on the body.
    AddSprite(body, "ToolkitDemo/astronaut_body", "Item", 1);
    GameObject& mouth = GameObject::Create("Mouth", &body.transform());
    mouth.transform().SetLocalPosition({0.f, -0.2f, 0.f});
    AddSprite(mouth, "ToolkitDemo/astronaut_mouth", "Item", 2);
    // Closed at first; from here on the clips' active tracks show and hide it.
    mouth.SetActive(false);
    astronaut.AddComponent<engine::Animator>().SetController(AstronautController());
    astronaut.AddComponent<PlayerController>();
    astronaut.AddComponent<Varnok::LayerElement>();
    astronaut.SetActive(true);
    return astronaut;
}

// Walks the astronaut along its path and answers taps and swipes; shows what the swipe detector saw.
class ToolkitDemoDirector : public engine::Component {
public:
    engine::Ref<PlayerController> astronaut;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::RectTransform> arrow;
    engine::Ref<engine::SpriteRenderer> ring;

    // The swipe events are static and outlive this component, so each handler added here needs its
    // match in OnDeactivate; a handler left behind would call into a director that is gone. Each
    // swipe passes the arrow's angle, counted anticlockwise from right, and the step to walk in
    // world units.
    void OnActivate() override {
        Swipe::OnSwipeLeft += Handler("left", [this] { Swiped("Left", 180.f, {-3.f, 0.f}); });
        Swipe::OnSwipeRight += Handler("right", [this] { Swiped("Right", 0.f, {3.f, 0.f}); });
        Swipe::OnSwipeUp += Handler("up", [this] { Swiped("Up", 90.f, {0.f, 1.f}); });
        Swipe::OnSwipeDown += Handler("down", [this] { Swiped("Down", 270.f, {0.f, -1.f}); });
        Swipe::OnMouseClickUpFast += Point("fast", [this](Vector3 p) { Clicked("fast", p, Color::white()); });
        Swipe::OnMouseClickUpLong += Point("long", [this](Vector3 p) { Clicked("long", p, Color::FromHex("#FF8C42")); });
        Swipe::OnUpdateLongHoldBeforeSwipe += Point("hold", [this](Vector3) { Show("Holding..."); });
    }
    void OnDeactivate() override {
        // The lambdas are empty because removal goes by the key alone. The keys must stay the same
        // as those in OnActivate.
        Swipe::OnSwipeLeft -= Handler("left", [] {});
        Swipe::OnSwipeRight -= Handler("right", [] {});
        Swipe::OnSwipeUp -= Handler("up", [] {});
        Swipe::OnSwipeDown -= Handler("down", [] {});
        Swipe::OnMouseClickUpFast -= Point("fast", [](Vector3) {});
        Swipe::OnMouseClickUpLong -= Point("long", [](Vector3) {});
        Swipe::OnUpdateLongHoldBeforeSwipe -= Point("hold", [](Vector3) {});
    }
    // The routine is named so that TakeOver can stop it when input arrives.
    void OnBegin() override { StartRoutine(Patrol(), "Patrol"); }

    std::string lastSwipe = "-";
    std::string lastClick = "-";

private:
    // Keyed by this director, so a fresh wrapper removes what OnActivate added.
    engine::Delegate<void()> Handler(const char* key, std::function<void()> f) {
        // Director 12 with the key "left" gives "ToolkitDemo 12left". The instance number keeps
        // two directors from removing each other's handlers.
        return {"ToolkitDemo " + std::to_string(GetInstanceID()) + key, std::move(f)};
    }
    engine::Delegate<void(Vector3)> Point(const char* key, std::function<void(Vector3)> f) {
        return {"ToolkitDemo " + std::to_string(GetInstanceID()) + key, std::move(f)};
    }

    // Also false when the astronaut is gone, so a routine waiting for the walk to end does not
    // wait for ever.
    bool Walking() const { return astronaut && astronaut->walkNow; }

    // One pass goes from P0 through P1 to P4 and back to P0. It can be stopped at any of its
    // waits, so whatever it leaves on screen has to be cleared by TakeOver.
    engine::Routine Patrol() {
        while (true) {
            if (!astronaut) co_return;
            co_yield engine::WaitForSeconds{0.3f};
            astronaut->Walk("P1");
            // The length that Talk returns is not waited for here, so the greeting plays during
            // the walk. The later calls pass it to a wait and hold the astronaut in place until
            // the speech is over.
            astronaut->Talk("demo-astronaut-hello");
            co_yield engine::WaitWhile{[this] { return Walking(); }};
            co_yield engine::WaitForSeconds{1.f};  // behind the crate
            astronaut->Walk("P2");
            co_yield engine::WaitWhile{[this] { return Walking(); }};
            co_yield engine::WaitForSeconds{0.6f};  // in front of it
            co_yield engine::WaitForSeconds{astronaut->Talk("demo-astronaut-crate")};
            astronaut->Walk("P3");
            // P4 is queued behind P3 instead of replacing it as the goal.
            astronaut->WalkAddQueue("P4");
            co_yield engine::WaitWhile{[this] { return Walking(); }};
            // The name is that of the panel object made in the builder.
            PanelAlign::ShowPanel("CartPanel");
            co_yield engine::WaitForSeconds{astronaut->Talk("demo-astronaut-cart")};
            co_yield engine::WaitForSeconds{1.5f};
            PanelAlign::HidePanel("CartPanel");
            astronaut->Walk("P0");
            co_yield engine::WaitWhile{[this] { return Walking(); }};
            co_yield engine::WaitForSeconds{astronaut->Talk("demo-astronaut-tap")};
        }
    }

    // Runs after each tap or swipe: the walk ends, the sparkles pop, the astronaut speaks, and
    // after the idle time the patrol starts from its first leg, towards P1, wherever the astronaut
    // stands. Further input stops this routine and starts it over, so the idle time counts from
    // the last input.
    engine::Routine ResumeLater() {
        co_yield engine::WaitWhile{[this] { return Walking(); }};
        Varnok::StaticParams::PushEffectFireworks();
        // Without an astronaut the wait is zero, and the patrol started below ends at its first
        // check.
        co_yield engine::WaitForSeconds{astronaut ? astronaut->Talk("demo-astronaut-here") : 0.f};
        co_yield engine::WaitForSeconds{kToolkitDemoIdleResume};
        StartRoutine(Patrol(), "Patrol");
    }

    // Clears the way for a walk ordered by the player. The card is hidden because the patrol may
    // be stopped between showing and hiding it. Both routines are stopped before a new wait
    // starts, or an older one could restart the patrol in the middle of the new walk. Swiped and
    // Clicked call this just before they call Walk.
    void TakeOver() {
        PanelAlign::HidePanel("CartPanel");
        StopRoutine("Patrol");
        StopRoutine("Resume");
        StartRoutine(ResumeLater(), "Resume");
    }

    // Rewrites the whole readout from the two stored values. The extra text is a third line that
    // lasts until the next call, so "Holding..." goes away with the click or swipe that follows.
    void Show(const std::string& extra) {
        if (label) label->text = "Swipe: " + lastSwipe + "\nClick: " + lastClick + (extra.empty() ? "" : "\n" + extra);
    }

    // The readout and arrow change even when there is no astronaut to move.
    void Swiped(const char* direction, float angle, Vector2 step) {
        lastSwipe = direction;
        Show("");
        if (arrow) {
            arrow->SetLocalEulerAngles({0.f, 0.f, angle});
            arrow->gameObject().SetActive(true);
        }
        if (!astronaut) return;
        TakeOver();
        // Steps from where the astronaut is now, even in mid-walk, and clamps the goal to the
        // floor: from x 7 a swipe right asks for 10 and gets 8, and from y -3.6 a swipe down asks
        // for -4.6 and gets -4.2.
        const Vector3 at = astronaut->transform().position();
        astronaut->Walk(Vector2{std::clamp(at.x + step.x, -8.f, 8.f),
                                std::clamp(at.y + step.y, kToolkitDemoFloorBottom, kToolkitDemoFloorTop)});
    }

    // The point comes in screen pixels. The readout shows those pixels, while the ring and the
    // walk use the matching world point. Without a main camera there is no world point, and the
    // click is dropped before the readout changes.
    void Clicked(const char* kind, Vector3 screen, Color colour) {
        engine::Camera* camera = engine::Camera::main();
        if (camera == nullptr) return;
        const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10.f});
        // The casts cut off the fraction, so 412.7 is shown as 412.
        lastClick = std::string(kind) + " (" + std::to_string(static_cast<int>(screen.x)) + ", " +
                    std::to_string(static_cast<int>(screen.y)) + ")";
        Show("");
        if (ring) {
            ring->transform().SetPosition({world.x, world.y, 0.f});
            // The ring starts out fully transparent; this opaque colour is what makes it visible,
            // white for a fast click and orange for a long one.
            ring->color = colour;
            TransformExtensions::LerpColor(ring->transform(), 0.f, 1.2f);
        }
        // Taps off the floor still get their ring and readout, but leave the patrol running: world
        // y 1 is ignored here, y -2 is walked to.
        if (!astronaut || world.y > kToolkitDemoFloorTop || world.y < kToolkitDemoFloorBottom) return;
        TakeOver();
        astronaut->Walk(Vector2{world.x, world.y});
    }
};

void BuildToolkitDemo(engine::Scene) {
    engine::Camera& camera = demos::MainCamera(Color::FromHex("#1B2A5B"));

    // A calm sky: a few stars and a far planet.
    const Vector2 stars[] = {{-7.5f, 4.f}, {-5.f, 2.6f}, {-2.2f, 4.3f}, {0.6f, 3.1f}, {3.f, 4.2f},
                             {5.2f, 2.4f}, {7.4f, 3.8f}, {-6.4f, 1.2f}, {1.8f, 1.6f}, {-0.8f, 2.2f}};
    // The remainder picks the star and the quotient picks the screen, each screen 0.6 higher than
    // the one before. For i = 27 that is star 7 at (-6.4, 1.2) plus (17, 1.2), which gives (10.6,
    // 2.4).
    for (int i = 0; i < 30; ++i) {
        // The ten stars again, a screen to the left and to the right, for the moving camera.
        const Vector2 at = stars[i % 10] + Vector2{static_cast<float>(i / 10 - 1) * 17.f, static_cast<float>(i / 10) * 0.6f};
        GameObject& star = GameObject::Create("Star");
        star.transform().SetPosition({at.x, at.y, 0.f});
        star.transform().SetLocalScale({0.6f, 0.6f, 1.f});
        AddSprite(star, "Effects/dot_star", "Back", 0).color = Color(1.f, 1.f, 1.f, 0.7f);
    }
    GameObject& planet = GameObject::Create("Planet");
    planet.transform().SetPosition({5.8f, 2.9f, 0.f});
    planet.transform().SetLocalScale({0.9f, 0.9f, 1.f});
    AddSprite(planet, "Demo/planet", "Back", 1).color = Color::FromHex("#2BB5A8");
    // The moon field: four equal tiles (one raster), wide enough for the camera at either end.
    for (int i = 0; i < 4; ++i) {
        GameObject& ground = GameObject::Create("Ground");
        // The centres come out at -19.35, -6.45, 6.45 and 19.35, even on both sides of x 0.
        ground.transform().SetPosition({-19.35f + 12.9f * static_cast<float>(i), -2.75f, 0.f});  // overlapping a little: no seams
        AddSprite(ground, "ToolkitDemo/moon_ground", "Back", 2);
    }

    GameObject::Create("Layers").AddComponent<Varnok::LayerController>();
    // Source of the events the director listens to; without it the patrol would run but input
    // would do nothing.
    GameObject::Create("Swipe").AddComponent<Swipe>();

    // The places are chosen against the props' feet. CrateA stands at y -1.6, so P1 at -1.05 is
    // farther up and behind it, while P2 at -2.7 is lower and in front. Moving a crate or a point
    // can turn that order round.
    const struct {
        const char* name;
        Vector2 at;
    } points[] = {{"P0", {-7.f, -2.f}}, {"P1", {-3.3f, -1.05f}}, {"P2", {-3.1f, -2.7f}}, {"P3", {2.8f, -2.4f}},
                  {"P4", {0.9f, -0.75f}}};
    for (const auto& p : points) GameObject::Create(p.name).transform().SetPosition({p.at.x, p.at.y, 0.f});

    Prop("FuelTank", "ToolkitDemo/fuel_tank", {-6.2f, -3.3f}, 1.7f, 1.1f);
    Prop("CrateA", "Demo/crate", {-3.5f, -1.6f}, 1.f, 1.4f);
    Prop("CrateB", "Demo/crate", {3.9f, -3.f}, 1.f, 1.2f);
    Prop("Cart", "ToolkitDemo/cart", {1.2f, -1.25f}, 1.5f, 1.f);
    // Starts at P0, where each patrol pass also ends.
    GameObject& astronaut = Astronaut(points[0].at);

    // The camera follows the astronaut, a little above it.
    auto& follow = camera.gameObject().AddComponent<CameraController>();
    // With the astronaut at y -2 the camera aims for y 0.2, which keeps the sky in view above the
    // ground.
    follow.SetFollow(&astronaut.transform(), Vector2{0.f, 2.2f}).SetSpeedMove(1.5f).AllowMove(true);

    // A panel that slides in from the right edge while the astronaut shows its cart.
    GameObject& panels = GameObject::Create("Panels");
    GameObject& cartPanel = GameObject::Create("CartPanel", &panels.transform());
    // Parked far to the right, out of view, until the patrol shows it.
    cartPanel.transform().SetPosition({30.f, 0.f, 0.f});
    AddSprite(cartPanel, "ToolkitDemo/panel_card", "UI", 0);
    GameObject& cartPicture = GameObject::Create("Picture", &cartPanel.transform());
    cartPicture.transform().SetLocalScale({0.9f, 0.9f, 1.f});
    AddSprite(cartPicture, "ToolkitDemo/cart", "UI", 1);
    auto& slider = cartPanel.AddComponent<PanelAlign>();
    slider.currentPanelType = PanelAlign::PanelType::right;
    // The same step for showing and hiding, so the card leaves at the pace it came.
    slider.deltaStep = slider.deltaStepShow = slider.deltaStepHide = 0.12f;

    GameObject& ringObject = GameObject::Create("TapRing");
    auto& ring = AddSprite(ringObject, "ToolkitDemo/tap_ring", "Front", 0);
    // Alpha 0 keeps the ring unseen until the first click.
    ring.color = Color(1.f, 1.f, 1.f, 0.f);
    ringObject.transform().SetLocalScale({0.8f, 0.8f, 1.f});

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    auto& readout = engine::RectTransform::Create("Readout", &canvas.rectTransform());
    readout.SetAnchors({0.f, 1.f}, {0.f, 1.f});
    readout.SetSizeDelta({800.f, 230.f});
    // Measured from the top-left corner to the centre of the 800 by 230 box, which leaves a margin
    // of 40 at the left and 35 at the top.
    readout.SetAnchoredPosition({440.f, -150.f});
    auto& panel = readout.gameObject().AddComponent<engine::Image>();
    panel.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    panel.type = engine::ImageType::Sliced;
    // Sliced drawing keeps the 40-unit borders unstretched, so the rounded corners hold their
    // shape in the wide box.
    panel.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    panel.color = Color(1.f, 1.f, 1.f, 0.85f);
    auto& arrowRt = engine::RectTransform::Create("Arrow", &readout);
    arrowRt.SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    arrowRt.SetSizeDelta({140.f, 120.f});
    arrowRt.SetAnchoredPosition({110.f, 0.f});
    arrowRt.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteLibrary::Load("ToolkitDemo/swipe_arrow");
    // Hidden until the first swipe gives it a direction.
    arrowRt.gameObject().SetActive(false);
    auto& labelRt = engine::RectTransform::Create("Label", &readout);
    labelRt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The label stretches with the box and is 230 narrower, so 570 wide. Moved right by 100 it
    // runs from 215 to 785, clear of the arrow, which covers 40 to 180.
    labelRt.SetSizeDelta({-230.f, -30.f});
    labelRt.SetAnchoredPosition({100.f, 0.f});
    auto& label = labelRt.gameObject().AddComponent<engine::Text>();
    label.font = "DejaVuSans";
    label.fontSize = 44;
    label.alignment = engine::TextAnchor::MiddleLeft;
    label.color = Color::FromHex("#24304F");
    // The same text that Show makes from the director's starting values.
    label.text = "Swipe: -\nClick: -";

    auto& director = GameObject::Create("Director").AddComponent<ToolkitDemoDirector>();
    // Patrol ends at once when it finds no astronaut, so the builder fills this reference as soon
    // as the director exists.
    director.astronaut = astronaut.GetComponent<PlayerController>();
    director.label = &label;
    director.arrow = &arrowRt;
    director.ring = &ring;
}

}  // namespace

void RegisterToolkitDemo() { engine::SceneManager::RegisterScene("ToolkitDemo", BuildToolkitDemo); }
