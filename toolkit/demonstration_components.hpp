#pragma once
// Components for trying things out in a scene; no other code refers to them.
//
// Test: on creation builds every gesture primitive of the finger tutorials (22 of them, most
// looping without end) into one tutorial of 1000 passes and plays it. The scene must have called
// FingerManager::Init before. On every update of the tutorial: a primary click, or any touch, hides
// a playing hand or shows a hidden one; then a secondary click, or any touch, goes to the next
// step. `array` holds the drag points (its first, second and last entries also place other
// gestures); the first of `array2` places the swipes. Both need at least one entry.
//
// SampleScript: draws a line from its object to where the finger is and lets the trail on its
// object follow the finger (a 0.2 s move); on release the line's end goes to the world origin.
// Its object carries a LineRenderer (two points) and a TrailRenderer.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/gesture.hpp"
#include "engine/render/lines/line_renderer.hpp"
#include "engine/render/lines/trail_renderer.hpp"
#include "toolkit/tutorials/finger_tutorial.hpp"

class Test : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> array;
    std::vector<engine::Ref<engine::Transform>> array2;
    std::shared_ptr<Zorv_Tutorials::FingerTutorial> finger;

    Test() = default;
    // A copy builds its own tutorial when it is created.
    Test(const Test& other) : engine::Component(other), array(other.array), array2(other.array2) {}

    void OnCreate() override;
    void Check();
};

class SampleScript : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> linerenderer;
    engine::Ref<engine::TrailRenderer> trailrenderer;

    void OnBegin() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void MoveTouch(const engine::Gesture& gesture);
    void MoveSwipe(const engine::Gesture& gesture);
    void TouchUp(const engine::Gesture& gesture);

private:
    void FollowTo(const engine::Vector3& world);
};
