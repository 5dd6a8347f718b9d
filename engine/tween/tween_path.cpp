/*
 * Turns a list of points into cubic segments and two cumulative length tables, then answers
 * distance queries from them. The constructor sorts the points and builds everything once; a query
 * finds the table interval holding the distance and converts it to a segment and curve parameter.
 * PointAt updates a cached index although it is const, so threads sharing one path must not call
 * it at the same time.
 */
#include "engine/tween/tween_path.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

TweenPath::TweenPath(PathType type, std::vector<Vector3> points, int resolution)
    : type_(type), resolution_(std::max(1, resolution)) {
    // An empty list becomes one zero point, so size() - 1 below cannot wrap around and front() has
    // something to return.
    if (points.empty()) points.push_back(Vector3::zero());
    if (type_ == PathType::CubicBezier) {
        // With 8 points, 7 follow the start: two whole triples are read and the one point left
        // over is dropped.
        const std::size_t triples = (points.size() - 1) / 3;
        if ((points.size() - 1) % 3 != 0) {
            Log::Error("TweenPath: CubicBezier points come as (waypoint, control1, control2) triples after the "
                       "start; the incomplete last triple is dropped");
        }
        waypoints_.push_back(points[0]);
        for (std::size_t i = 0; i < triples; ++i) {
            waypoints_.push_back(points[1 + i * 3]);
            controls_.push_back(points[2 + i * 3]);
            controls_.push_back(points[3 + i * 3]);
        }
    } else {
        waypoints_ = std::move(points);
    }
    BuildTable();
}

Vector3 TweenPath::SegmentPoint(int segment, float t) const {
    const Cubic& c = cubics_[static_cast<std::size_t>(segment)];
    switch (type_) {
        case PathType::Linear:
            return c.p0 + c.p1 * t;
        case PathType::CatmullRom: {
            // The stored coefficients are doubled, hence the 0.5 below; at t = 1 they sum to 2b,
            // so the curve meets the next waypoint.
            const float t2 = t * t;
            const float t3 = t2 * t;
            return (c.p0 + c.p1 * t + c.p2 * t2 + c.p3 * t3) * 0.5f;
        }
        case PathType::CubicBezier: {
            const float u = 1.f - t;
            return c.p0 * (u * u * u) + c.p1 * (3.f * u * u * t) + c.p2 * (3.f * u * t * t) + c.p3 * (t * t * t);
        }
    }
    return c.p0;
}

void TweenPath::BuildCubics() {
    const int segments = segmentCount();
    cubics_.clear();
    cubics_.reserve(static_cast<std::size_t>(std::max(0, segments)));
    for (int s = 0; s < segments; ++s) {
        const std::size_t i = static_cast<std::size_t>(s);
        const Vector3& a = waypoints_[i];
        const Vector3& b = waypoints_[i + 1];
        switch (type_) {
            case PathType::Linear: cubics_.push_back({a, b - a, {}, {}}); break;
            case PathType::CatmullRom: {
                // The ends repeat themselves as their outer neighbours, so the curve starts and ends
                // heading at the next and previous points.
                const Vector3& p0 = s > 0 ? waypoints_[i - 1] : a;
                const Vector3& p3 = i + 2 < waypoints_.size() ? waypoints_[i + 2] : b;
                cubics_.push_back({a * 2.f, b - p0, p0 * 2.f - a * 5.f + b * 4.f - p3, a * 3.f - p0 - b * 3.f + p3});
                break;
            }
            case PathType::CubicBezier: cubics_.push_back({a, controls_[i * 2], controls_[i * 2 + 1], b}); break;
        }
    }
}

void TweenPath::BuildTable() {
    // The cubics come first because SegmentPoint reads them while sampling.
    BuildCubics();
    const int segments = segmentCount();
    sampleLengths_.assign(1, 0.f);
    waypointLengths_.assign(1, 0.f);
    float total = 0.f;
    for (int s = 0; s < segments; ++s) {
        Vector3 previous = waypoints_[static_cast<std::size_t>(s)];
        for (int j = 1; j <= resolution_; ++j) {
            const Vector3 p = SegmentPoint(s, static_cast<float>(j) / static_cast<float>(resolution_));
            total += (p - previous).magnitude();
            previous = p;
            sampleLengths_.push_back(total);
        }
        waypointLengths_.push_back(total);
    }
    length_ = total;
}

Vector3 TweenPath::PointAt(float distance) const {
    if (segmentCount() <= 0) return waypoints_.front();
    // The negated test also sends NaN to the start; distance <= 0 would let it through to the
    // search.
    if (!(distance > 0.f)) return waypoints_.front();
    if (distance >= length_) return waypoints_.back();
    // k: the first sample whose cumulative length passes `distance` (the last one at the very end).
    auto holds = [this](std::size_t k, float d) {
        // The interval is half open, so a zero-length sample, as repeated points give, never
        // matches.
        return k < sampleLengths_.size() && sampleLengths_[k] > d && sampleLengths_[k - 1] <= d;
    };
    std::size_t k = lastSample_;
    if (!holds(k, distance)) {
        if (holds(k + 1, distance)) {
            ++k;
        } else {
            // A jump or a backward move needs a binary search; skipping entry 0 keeps k at 1 or
            // more, so k - 1 stays valid.
            const auto it = std::upper_bound(sampleLengths_.begin() + 1, sampleLengths_.end(), distance);
            k = it == sampleLengths_.end() ? sampleLengths_.size() - 1 : static_cast<std::size_t>(it - sampleLengths_.begin());
        }
    }
    lastSample_ = k;
    const float from = sampleLengths_[k - 1];
    const float span = sampleLengths_[k] - from;
    const float within = span > 0.f ? (distance - from) / span : 0.f;
    // With resolution 10 and k = 14, sample 13 lies in segment 1; halfway through it, t = (3 +
    // 0.5) / 10 = 0.35.
    const int sample = static_cast<int>(k - 1);
    const int segment = sample / resolution_;
    const float t = (static_cast<float>(sample % resolution_) + within) / static_cast<float>(resolution_);
    return SegmentPoint(segment, t);
}

int TweenPath::WaypointAt(float distance) const {
    if (segmentCount() <= 0 || !(distance > 0.f)) return 0;
    if (distance >= length_) return segmentCount();
    // Among waypoints at the same distance the last one wins: lengths {0, 2, 2, 5} and distance 2
    // give index 2.
    const auto it = std::upper_bound(waypointLengths_.begin(), waypointLengths_.end(), distance);
    return static_cast<int>(it - waypointLengths_.begin()) - 1;
}

float TweenPath::DistanceToWaypoint(int index) const {
    if (index <= 0) return 0.f;
    if (index >= static_cast<int>(waypointLengths_.size())) return length_;
    return waypointLengths_[static_cast<std::size_t>(index)];
}

// Rebuilds only the cubics, which hold absolute positions. A shift changes no length, so both
// tables and the cached sample index stay valid.
void TweenPath::Translate(const Vector3& offset) {
    for (auto& p : waypoints_) p = p + offset;
    for (auto& p : controls_) p = p + offset;
    BuildCubics();
}

}  // namespace engine
