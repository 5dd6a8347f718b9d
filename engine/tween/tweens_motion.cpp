// Path and shake tweens: bodies that compute their own route instead of blending two values.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/tween/tween_verbs.hpp"
#include "engine/tween/tweens.hpp"

namespace engine {

using detail::TweenBody;

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// The turn about z that takes the x axis to the direction (dx, dy), without trigonometry: the half
// angle's cosine and sine are the bisector of the direction and the x axis. Equal to
// Quaternion::Euler(0, 0, atan2(dy, dx) in degrees), a straight-back direction included.
Quaternion TurnTowards(float dx, float dy) {
    const float length = std::sqrt(dx * dx + dy * dy);
    // For (0, 1) the length and bx are both 1, so after scaling z and w are both 0.7071: a quarter
    // turn.
    const float bx = length + dx;
    const float norm2 = bx * bx + dy * dy;
    // The bisector vanishes when dy is 0 and dx is negative. The sign bit of dy then picks between
    // +180 and -180 degrees, as atan2 does for a signed zero.
    if (!(norm2 > 0.f)) return Quaternion(0.f, 0.f, std::signbit(dy) ? -1.f : 1.f, 0.f);  // straight back
    const float inverse = 1.f / std::sqrt(norm2);
    return Quaternion(0.f, 0.f, dy * inverse, bx * inverse);
}

bool PointsAreFinite(const std::vector<Vector3>& points) {
    return std::all_of(points.begin(), points.end(), [](const Vector3& p) { return detail::ValueIsFinite(p); });
}

// Moves a transform along a TweenPath and turns it on the way unless the mode is Ignore. Apply and
// the queries read path_, which Startup builds, so Startup has to come first.
class PathBody final : public TweenBody {
public:
    PathBody(Transform& transform, std::vector<Vector3> points, PathType type, PathMode mode, int resolution, bool local)
        : ref_(transform), given_(std::move(points)), type_(type), mode_(mode), resolution_(resolution), local_(local) {}

    // The position at this moment becomes the first waypoint. given_ stays untouched, so a further
    // Startup builds from the same points and not from already shifted ones.
    void Startup(bool relative) override {
        const Vector3 start = ref_ ? Read(*ref_) : Vector3::zero();
        std::vector<Vector3> points;
        points.reserve(given_.size() + 1);
        points.push_back(start);
        // Relative points count from the start, not from the point before: a start at x = 1 with
        // points 2 and 3 gives waypoints at 1, 3 and 4.
        for (const Vector3& p : given_) points.push_back(relative ? start + p : p);
        path_ = TweenPath(type_, std::move(points), resolution_);
        lastDistance_ = 0.f;
    }
    void ApplyFrom(bool) override {
        Log::Warning("Tween.From: a path always starts at the current position; it plays forward");
    }
    void Apply(float eased, int incrementalLoops) override {
        Transform* target = ref_.get();
        if (!target) return;
        Transform& t = *target;
        const float length = path_.length();
        // Clamped, so an ease that overshoots stops at an end of the path rather than running past
        // it.
        const float distance = std::clamp(eased, 0.f, 1.f) * length;
        const Vector3 onPath = path_.PointAt(distance);
        Vector3 position = onPath;
        // Each incremental loop carries the object on by the gap between the first and last
        // waypoints: with ends at x = 1 and x = 4, a count of 2 adds 6.
        if (incrementalLoops != 0) {
            position = position + (path_.waypoints().back() - path_.waypoints().front()) * static_cast<float>(incrementalLoops);
        }
        std::optional<Quaternion> turn;
        // Orientation gets onPath, not the shifted position, since it compares it with other
        // points of the unshifted path. Backwards means nearer the start than at the last Apply,
        // so lastDistance_ must not be updated before this.
        if (mode_ != PathMode::Ignore && length > 0.f) turn = Orientation(distance, onPath, distance < lastDistance_);
        // One transform update for both where the transform has one.
        if (local_) {
            t.SetLocalPosition(position);
            if (turn) t.SetLocalRotation(*turn);
        } else if (turn) {
            t.SetPositionAndRotation(position, *turn);
        } else {
            t.SetPosition(position);
        }
        lastDistance_ = distance;
    }
    float Distance() const override { return path_.length(); }
    int Waypoint() const override { return path_.WaypointAt(lastDistance_); }
    int WaypointCount() const override { return static_cast<int>(path_.waypoints().size()); }

private:
    Vector3 Read(const Transform& t) const { return local_ ? t.localPosition() : t.position(); }

    // Looks a little ahead along the path (behind when running backwards): the rotation that faces
    // that way, none when there is no way to face.
    std::optional<Quaternion> Orientation(float distance, const Vector3& here, bool backwards) const {
        const float length = path_.length();
        // The step is a hundredth of the path, but at least 0.0001. Less than one step from the
        // end, the point behind is used instead: on a length of 10, distance 9.95 faces along the
        // way from 9.85 to 9.95.
        const float step = std::max(length * 0.01f, 1e-4f);
        Vector3 direction = distance + step <= length ? path_.PointAt(distance + step) - here
                                                      : here - path_.PointAt(distance - step);
        if (backwards) direction = direction * -1.f;
        if (direction.sqrMagnitude() < 1e-12f) return std::nullopt;
        switch (mode_) {
            case PathMode::Full3D: return Quaternion::LookRotation(direction, Vector3::up());
            case PathMode::TopDown2D: return TurnTowards(direction.x, direction.y);
            case PathMode::Sidescroller2D: {
                // Facing left is a half turn about y. The tilt uses the size of x alone, so it
                // stays within -90 to 90 degrees and the object is not turned upside down: (-1, 1)
                // gives yaw 180 and tilt 45.
                const float yaw = direction.x < 0.f ? 180.f : 0.f;
                const float tilt = std::atan2(direction.y, std::fabs(direction.x)) * kRadToDeg;
                return Quaternion::Euler(0.f, yaw, tilt);
            }
            case PathMode::Ignore: break;
        }
        return std::nullopt;
    }

    Ref<Transform> ref_;
    std::vector<Vector3> given_;
    PathType type_;
    PathMode mode_;
    int resolution_;
    bool local_;
    TweenPath path_;
    float lastDistance_ = 0.f;
};

// A bad duration or point ends in an empty Tween before anything is registered, while an empty
// list or a low resolution only warns and goes on.
Tween MakePath(Transform& transform, std::vector<Vector3> points, float duration, PathType type, PathMode mode,
               int resolution, bool local, const char* verb) {
    if (!detail::CheckDuration(duration, verb)) return {};
    if (!PointsAreFinite(points)) {
        Log::Error(std::string("Tweens::") + verb + ": a point is not finite (NaN or infinity); no tween made");
        return {};
    }
    if (points.empty()) Log::Warning(std::string("Tweens::") + verb + ": no points given; the object stays where it is");
    if (resolution < 1) {
        Log::Warning(std::string("Tweens::") + verb + ": the resolution must be at least 1; 1 is used");
        resolution = 1;
    }
    auto core = detail::NewCore(duration);
    core->body = std::make_unique<PathBody>(transform, std::move(points), type, mode, resolution, local);
    Tween handle = TweenManager::Instance().Add(std::move(core));
    handle.SetTarget(transform);
    return handle;
}

// Shakes the local position or local Euler angles by moving through random offsets that Startup
// draws in advance. Apply only interpolates, so the same eased value gives the same pose until the
// next Startup.
class ShakeBody final : public TweenBody {
public:
    ShakeBody(Transform& transform, bool rotation, float duration, const Vector3& strength, float vibrato,
              float randomness, bool fadeOut)
        : ref_(transform),
          rotation_(rotation),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness),
          fadeOut_(fadeOut) {}

    void Startup(bool) override {
        start_ = ref_ ? Read(*ref_) : Vector3::zero();
        BuildKeys();
    }
    void ApplyFrom(bool) override { Log::Warning("Tween.From: a shake always shakes around the current value"); }
    void Apply(float eased, int) override {
        // Before Startup keys_ is empty, and the unsigned size() - 2 below would wrap around.
        if (!ref_ || keys_.size() < 2) return;
        const float along = std::clamp(eased, 0.f, 1.f) * static_cast<float>(keys_.size() - 1);
        // With 11 keys, eased 0.25 gives along 2.5: halfway between keys 2 and 3. The min keeps k
        // + 1 in range at eased 1, where along is 10, k is 9 and within is 1.
        const std::size_t k = std::min(static_cast<std::size_t>(along), keys_.size() - 2);
        const float within = along - static_cast<float>(k);
        const Vector3 offset = keys_[k] + (keys_[k + 1] - keys_[k]) * within;
        // Built from start_, not added to the current value, so offsets don't pile up and the
        // final zero key writes start_ itself.
        Write(*ref_, start_ + offset);
    }
    float Distance() const override { return strength_.magnitude(); }

private:
    Vector3 Read(const Transform& t) const { return rotation_ ? t.localEulerAngles() : t.localPosition(); }
    void Write(Transform& t, const Vector3& v) const {
        if (rotation_) {
            t.SetLocalEulerAngles(v);
        } else {
            t.SetLocalPosition(v);
        }
    }

    // The offsets the shake passes through, evenly spaced in time: none at the start and the end,
    // and in between a direction that roughly reverses each time, shrinking when it fades out.
    void BuildKeys() {
        // vibrato_ counts steps per unit of duration: 0.5 at 10 gives 5 steps and 6 keys. The
        // minimum of two leaves one key between the zero ends, even with a vibrato of 0.
        const int steps = std::max(2, static_cast<int>(std::lround(duration_ * vibrato_)));
        keys_.assign(1, Vector3::zero());
        Vector3 direction = Random::onUnitSphere();
        for (int k = 1; k < steps; ++k) {
            if (k > 1) {
                const Vector3 back = direction * -1.f;
                // The cross product is perpendicular to back, so turning about it swings the
                // direction by exactly the drawn angle. It vanishes when the random vector lies
                // along back, hence the x axis instead, or the y axis if back itself lies along x.
                Vector3 axis = Vector3::Cross(back, Random::onUnitSphere());
                if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::Cross(back, Vector3::right());
                if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::up();
                const float turn = Random::Range(-randomness_, randomness_);
                direction = (Quaternion::AngleAxis(turn, axis.normalized()) * back).normalized();
            }
            // With 10 steps the sizes fall from 0.9 at key 1 to 0.1 at key 9.
            const float size = fadeOut_ ? 1.f - static_cast<float>(k) / static_cast<float>(steps) : 1.f;
            keys_.push_back(Vector3::Scale(direction, strength_) * size);
        }
        keys_.push_back(Vector3::zero());
    }

    Ref<Transform> ref_;
    bool rotation_;
    float duration_;
    Vector3 strength_;
    float vibrato_;
    float randomness_;
    bool fadeOut_;
    Vector3 start_{};
    std::vector<Vector3> keys_;
};

Tween MakeShake(Transform& transform, bool rotation, float duration, const Vector3& strength, float vibrato,
                float randomness, bool fadeOut, const char* verb) {
    if (!detail::CheckDuration(duration, verb) || !detail::CheckEnd(strength, verb)) return {};
    // Tested ahead of the clamp on randomness, which would let a NaN through.
    if (!std::isfinite(vibrato) || vibrato < 0.f || !std::isfinite(randomness)) {
        Log::Error(std::string("Tweens::") + verb + ": vibrato and randomness must be finite, vibrato >= 0; no tween made");
        return {};
    }
    auto core = detail::NewCore(duration);
    // The keys are evenly spaced over the eased value, so it takes a linear ease to space them
    // evenly in time.
    core->ease = Ease::Linear;
    core->body = std::make_unique<ShakeBody>(transform, rotation, duration, strength, vibrato,
                                             std::clamp(randomness, 0.f, 180.f), fadeOut);
    Tween handle = TweenManager::Instance().Add(std::move(core));
    handle.SetTarget(transform);
    return handle;
}

}  // namespace

Tween Tweens::Path(Transform& transform, std::vector<Vector3> points, float duration, PathType type, PathMode mode,
                   int resolution) {
    return MakePath(transform, std::move(points), duration, type, mode, resolution, false, "Path");
}

Tween Tweens::LocalPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                        PathMode mode, int resolution) {
    return MakePath(transform, std::move(points), duration, type, mode, resolution, true, "LocalPath");
}

// The single strength applies to all three axes alike; the overload with a vector can hold an axis
// still by giving it 0.
Tween Tweens::ShakePosition(Transform& transform, float duration, float strength, float vibrato, float randomness,
                            bool fadeOut) {
    return MakeShake(transform, false, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut,
                     "ShakePosition");
}

Tween Tweens::ShakePosition(Transform& transform, float duration, const Vector3& strength, float vibrato,
                            float randomness, bool fadeOut) {
    return MakeShake(transform, false, duration, strength, vibrato, randomness, fadeOut, "ShakePosition");
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, float strength, float vibrato, float randomness,
                            bool fadeOut) {
    return MakeShake(transform, true, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut,
                     "ShakeRotation");
}

Tween Tweens::ShakeRotation(Transform& transform, float duration, const Vector3& strength, float vibrato,
                            float randomness, bool fadeOut) {
    return MakeShake(transform, true, duration, strength, vibrato, randomness, fadeOut, "ShakeRotation");
}

}  // namespace engine
