/*
 * Test turns scene transforms into a list of gesture steps, hands them to one tutorial and steers
 * it from that tutorial's update callback. SampleScript listens to gestures while active and
 * passes swiping and holding through one handler, which moves the line's end and the trail. Its
 * renderers are looked up in OnBegin and checked at each use, so a missing one only skips its own
 * part.
 */
#include "toolkit/demonstration_components.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/input/gestures.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"
#include "toolkit/tutorials/drag_gestures.hpp"
#include "toolkit/tutorials/swipe.hpp"
#include "toolkit/tutorials/tap_gestures.hpp"

using Zorv_Tutorials::Directions;
using Zorv_Tutorials::FingerTutorial;
using engine::LoopType;
using engine::PathMode;
using engine::PathType;
using engine::Vector3;

namespace {

// An unset entry counts as the world origin, so one gap in the arrays does not stop the build.
Vector3 PositionOf(const engine::Ref<engine::Transform>& t) { return t ? t->position() : Vector3(); }

}  // namespace

void Test::OnCreate() {
    // Checked first because front() and back() below are undefined on an empty vector. After this
    // return finger stays null, which Check allows for.
    if (array.empty() || array2.empty()) {
        engine::Log::Error("Test: the drag points (array) and the swipe points (array2) need an entry each");
        return;
    }
    std::vector<Vector3> points;
    for (const auto& t : array) points.push_back(PositionOf(t));
    const Vector3 first = PositionOf(array.front());
    // With a single entry, second and last both fall back to the first point.
    const Vector3 second = array.size() > 1 ? PositionOf(array[1]) : first;
    const Vector3 last = PositionOf(array.back());
    const Vector3 swipeAt = PositionOf(array2.front());
    // May be null even though the array has an entry, so it is tested before it becomes the
    // shake's parent.
    engine::Transform* firstTransform = array.front().get();

    std::vector<FingerTutorial::PrimitivePtr> steps;
    const auto add = [&steps](FingerTutorial::PrimitivePtr p) { steps.push_back(std::move(p)); };
    // Holds points by reference, so this helper must not be kept beyond OnCreate. Each call builds
    // a new primitive, so the loop settings of one step do not affect another.
    const auto drag = [&points](float seconds, PathType type, int loops, LoopType loopType) {
        auto p = std::make_shared<Drag>(points, seconds, type, PathMode::Full3D);
        p->SetLoops(loops, loopType);
        return p;
    };
    const auto dragNDrop = [&points](PathType type) {
        auto p = std::make_shared<DragNDrop>(points, 2.f, type, PathMode::Full3D);
        p->SetLoops(-1, LoopType::Restart);
        return p;
    };
    // Returns the pointer with its concrete type, which lets the shake below still call SetParent
    // before it is added to the list.
    const auto endless = [](auto p) {
        p->SetLoops(-1);
        return p;
    };
    add(drag(2.f, PathType::Linear, -1, LoopType::Restart));
    add(drag(2.f, PathType::Linear, -1, LoopType::Yoyo));
    // Three passes and then done, unlike the two endless drags above.
    add(drag(2.f, PathType::CatmullRom, 3, LoopType::Restart));
    add(dragNDrop(PathType::Linear));
    add(dragNDrop(PathType::CatmullRom));
    add(endless(std::make_shared<Swipe>(swipeAt, last)));
    add(endless(std::make_shared<Tap>(second, false)));
    add(endless(std::make_shared<Tap>(second, true)));
    add(endless(std::make_shared<Swipe>(swipeAt, last)));
    for (Directions d : {Directions::Left, Directions::Right, Directions::Up, Directions::Down})
        add(endless(std::make_shared<Swipe>(swipeAt, d)));
    add(endless(std::make_shared<Twist>(first, RotationType::ClockWise)));
    auto shake = endless(std::make_shared<Shake>(first));
    if (firstTransform) shake->SetParent(*firstTransform);
    add(shake);
    add(endless(std::make_shared<Twist>(first, RotationType::CounterClockWise)));
    for (Directions d : {Directions::Right, Directions::Left, Directions::Up, Directions::Down})
        add(endless(std::make_shared<Point>(first, d)));
    auto wipe = std::make_shared<Wipe>(first);
    wipe->SetLoops(5);
    add(wipe);
    add(endless(std::make_shared<DoubleTap>(first, false)));

    // The list is moved into the tutorial, so steps must not be used after this.
    finger = FingerTutorial::Create(std::move(steps));
    // The callback is held by the tutorial, which is shared and may outlive this component. The
    // Ref tests false once the component is gone, where a raw this would dangle.
    engine::Ref<Test> self(this);
    finger->SetLoops(1000).OnUpdate([self] {
        if (self) self->Check();
    });
    finger->Play();
}

void Test::Check() {
    if (!finger) return;
    const bool touched = engine::Input::touchCount() > 0;
    if (engine::Input::GetMouseButtonDown(0) || touched) {
        if (finger->IsPlaying()) {
            finger->Hide();
        } else {
            finger->Show();
        }
    }
    if (engine::Input::GetMouseButtonDown(1) || touched) finger->NextStep();
}

void SampleScript::OnBegin() {
    linerenderer = GetComponent<engine::LineRenderer>();
    // Point 0 is placed once, at begin; it does not follow the object if that moves later.
    if (engine::LineRenderer* line = linerenderer.get()) line->SetPosition(0, transform().position());
    trailrenderer = GetComponent<engine::TrailRenderer>();
}

void SampleScript::OnActivate() {
    // Each handler is identified by object and method, so OnDeactivate has to remove the same
    // three pairs; a handler added here needs its counterpart there.
    engine::Gestures::swipe() += {this, &SampleScript::MoveTouch};
    engine::Gestures::touchHeld() += {this, &SampleScript::MoveSwipe};
    engine::Gestures::touchEnd() += {this, &SampleScript::TouchUp};
}

void SampleScript::OnDeactivate() {
    engine::Gestures::swipe() -= {this, &SampleScript::MoveTouch};
    engine::Gestures::touchHeld() -= {this, &SampleScript::MoveSwipe};
    engine::Gestures::touchEnd() -= {this, &SampleScript::TouchUp};
}

namespace {

// The finger's point on the scene plane (z = 0), where the line and the trail are drawn.
Vector3 ScenePoint(const engine::Gesture& gesture) {
    Vector3 w = gesture.WorldPoint(0.f);
    w.z = 0.f;
    return w;
}

}  // namespace

void SampleScript::FollowTo(const Vector3& world) {
    // Moves the trail over 0.2 s instead of placing it at once, so it glides after the finger.
    if (engine::TrailRenderer* trail = trailrenderer.get()) engine::Tweens::Move(trail->transform(), world, 0.2f).OnComplete([] {});
}

void SampleScript::MoveTouch(const engine::Gesture& gesture) {
    const Vector3 w = ScenePoint(gesture);
    // Index 1 is the end that follows the finger; index 0 stays at the start set in OnBegin.
    if (engine::LineRenderer* line = linerenderer.get()) line->SetPosition(1, w);
    FollowTo(w);
}

void SampleScript::MoveSwipe(const engine::Gesture& gesture) { MoveTouch(gesture); }

void SampleScript::TouchUp(const engine::Gesture& gesture) {
    if (engine::LineRenderer* line = linerenderer.get()) line->SetPosition(1, Vector3());
    // The trail still finishes at the release point, although the line's end has just been reset.
    FollowTo(ScenePoint(gesture));
}
