#pragma once
// TrailRenderer: leaves a fading strip behind its moving object (a rocket's exhaust, a finger's
// swipe). The look comes from strip_renderer.hpp; t = 0 is the head at the object and t = 1 the
// oldest point, so startWidth / startColor describe the head and endWidth / endColor the tail.
//
//   auto& trail = rocket.AddComponent<engine::TrailRenderer>();
//   trail.time = 0.5f;                 // each point lasts half a second
//   trail.startWidth = 0.3f;
//   trail.endColor = engine::Color(1, 1, 1, 0);
//
// Each frame, after every Tick (LateTick), points older than `time` seconds are dropped and, while
// `emitting`, the object's world position is added once it is minVertexDistance world units or more
// from the last point. The head is drawn at the object's current position. Ages use scaled time
// (Time::deltaTime), so a paused game freezes the trail. Points are world units; moving the object
// does not move the trail. Clear() drops every point at once. An object at rest keeps one point
// where it stands once the others age out (nothing is drawn then); a new trail starts from it.
#include <deque>
#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/render/lines/strip_renderer.hpp"

namespace engine {

class TrailRenderer : public StripRenderer {
public:
    float time = 5.f;               // seconds a point lives
    float minVertexDistance = 0.1f; // world units between added points
    bool emitting = true;           // off: no new points; the old ones still age out

    void Clear();
    // Points kept (the live head is not one of them), oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Out of range logs an error and gives the origin.
    Vector3 GetPosition(int index) const;
    // What is drawn, from the head (t = 0) to the oldest point.
    std::vector<Vector3> DrawnPoints() const;
    std::vector<LineQuad> BuildQuads() const;

    Bounds bounds() const override;
    void Render(const RenderContext& context) override;
    void LateTick() override;

private:
    struct Point {
        Vector3 position;
        double birth = 0.0;  // seconds on the trail's clock
    };
    std::deque<Point> points_;
    double clock_ = 0.0;  // scaled seconds this trail has run
};

}  // namespace engine
