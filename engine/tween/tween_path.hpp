#pragma once
// TweenPath: the geometry behind path tweens (Tweens::Path / LocalPath). It turns a list of
// points into a curve that can be walked at constant speed: each segment is sampled `resolution`
// times into an arc-length table, and PointAt(distance) maps a distance along the whole length to
// a point. Units are whatever the points are in (world or local units).
//
//   TweenPath path(PathType::CatmullRom, {start, a, b, c}, 10);
//   Vector3 p = path.PointAt(path.length() * 0.5f);    // half way along the length
//   int passed = path.WaypointAt(path.length() * 0.5f); // last waypoint at or before that point
//
// Waypoints are the points the curve passes through: every point for Linear and CatmullRom; for
// CubicBezier the points are the start followed by (waypoint, control1, control2) triples, each
// triple making one segment from the previous waypoint through the two controls. A trailing
// incomplete triple is dropped with a logged error.
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

enum class PathType { Linear, CatmullRom, CubicBezier };

// How a path tween orients the moved object; only its rotation changes, never the route.
enum class PathMode {
    Ignore,         // the rotation is left alone
    Full3D,         // the forward (z) axis looks along the path, world up kept up
    TopDown2D,      // turns around z so the object's right (x) axis points along the path
    Sidescroller2D, // faces left or right (turning around y) and tilts around z with the slope
};

class TweenPath {
public:
    TweenPath() = default;
    // `points` includes the start. Resolution below 1 reads as 1.
    TweenPath(PathType type, std::vector<Vector3> points, int resolution);

    PathType type() const { return type_; }
    float length() const { return length_; }
    const std::vector<Vector3>& waypoints() const { return waypoints_; }
    int segmentCount() const { return static_cast<int>(waypoints_.size()) - 1; }

    // The point `distance` units along the path (clamped to [0, length]).
    Vector3 PointAt(float distance) const;
    // The index of the last waypoint at or before `distance` (0 at the start, the last index at
    // the end).
    int WaypointAt(float distance) const;
    // Distance from the start to waypoint `index`.
    float DistanceToWaypoint(int index) const;

    // The same path with every point moved by `offset`.
    void Translate(const Vector3& offset);

private:
    // Point at curve parameter t in [0, 1] of segment `segment`.
    Vector3 SegmentPoint(int segment, float t) const;
    void BuildTable();
    void BuildCubics();

    // A segment's curve as four points its formula weighs: Linear a and b - a; CatmullRom the
    // polynomial's coefficients (times two); CubicBezier a, both controls and b.
    struct Cubic {
        Vector3 p0, p1, p2, p3;
    };

    PathType type_ = PathType::Linear;
    int resolution_ = 10;
    std::vector<Vector3> waypoints_;
    std::vector<Vector3> controls_;     // CubicBezier: two per segment
    std::vector<Cubic> cubics_;         // one per segment
    std::vector<float> sampleLengths_;  // cumulative length at each sample; resolution per segment, plus the start
    std::vector<float> waypointLengths_;
    // The sample the last PointAt fell in: a tween moves on a little each frame, so the next call
    // mostly lands in it or the next one and skips the search.
    mutable std::size_t lastSample_ = 1;
    float length_ = 0.f;
};

}  // namespace engine
