#pragma once
// AnimationClip: keyframed tracks that pose an object tree, plus events at times. Animator states,
// the legacy Animation player and scene code sample clips; scene builders make them in code:
//
//   auto show = engine::AnimationClip::Build("Show", 0.5f)
//                   .Scale("", {{0.f, engine::Vector3::zero()}, {0.5f, engine::Vector3::one()}})
//                   .Alpha("Glow", {{0.f, 0.f}, {0.5f, 1.f}})
//                   .Active("Badge", {{0.f, false}, {0.4f, true}})
//                   .Event(0.5f, "OnShown")
//                   .Done();
//
// Units: seconds for times, world units for positions, degrees for Euler angles, 0..1 colours.
// A track addresses the object at `path` below the animated object ("" is the object itself,
// "Panel/Icon" a grandchild, inactive ones included); a missing object is skipped quietly at
// sampling (logged once per clip and path). Between keys values are linear or stepped (sprite and
// active keys are always stepped); before the first key the first value holds, after the last the
// last. Float tracks write a named property through AnimatedProperties.
//
// Wrap modes decide what a time past the length samples: Once and ClampForever hold the last
// frame, Loop starts again, PingPong runs back. Events fire once per pass at their time.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/vector4.hpp"

namespace engine {

class GameObject;
class Sprite;
class Transform;

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class Interpolation { Linear, Stepped };

// What a track writes.
enum class TrackProperty {
    LocalPosition,     // Vector3
    LocalEulerAngles,  // Vector3, each angle interpolated on its own (0 -> 360 is a full turn)
    LocalRotation,     // quaternion in x, y, z, w, interpolated along the shorter arc
    LocalScale,        // Vector3
    Color,             // SpriteRenderer colour
    Alpha,             // SpriteRenderer colour alpha only
    Sprite,            // SpriteRenderer sprite
    Active,            // GameObject::SetActive
    Float,             // a named property (AnimatedProperties)
};

template <class T>
struct Key {
    float time = 0.f;  // seconds
    T value{};
};

// A call made when playback passes `time`. The handler is looked up by `function` in the player's
// AnimationEventTable.
struct AnimationEvent {
    float time = 0.f;
    std::string function{};
    float floatParameter = 0.f;
    int intParameter = 0;
    std::string stringParameter{};
};

struct AnimationTrack {
    std::string path{};
    TrackProperty property = TrackProperty::LocalPosition;
    std::string propertyName{};  // Float tracks only
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times{};   // ascending
    std::vector<Vector4> values{};  // packed: vectors in xyz, colours rgba, floats and flags in x
    std::vector<std::shared_ptr<Sprite>> sprites{};  // Sprite tracks only, one per time
};

// One sampled value, ready to apply or blend.
struct PoseValue {
    const AnimationTrack* track = nullptr;
    Vector4 value{};
    std::shared_ptr<Sprite> sprite{};
};

class AnimationClip {
public:
    class Builder;
    // Starts a clip; a length <= 0 takes the last key or event time.
    static Builder Build(std::string name, float length = 0.f);

    std::string name{};
    float length = 0.f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks{};
    std::vector<AnimationEvent> events{};  // ascending time

    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    // The time inside the clip that playback time `time` (seconds since the start, any size) shows.
    float WrapTime(float time) const;

    // Every track's value at playback time `time`.
    void Evaluate(float time, std::vector<PoseValue>& out) const;
    // Writes sampled values to the tree below `root`.
    void Apply(GameObject& root, const std::vector<PoseValue>& values) const;
    // Evaluate and Apply in one.
    void Sample(GameObject& root, float time) const;

    // Calls `fire` for every event passed when playback moves from `from` to `to` (seconds since
    // the start; to >= from): events in (from, to], or [from, to] when `includeFrom`. A looping
    // clip fires an event once in every pass; any other fires it in the first pass only.
    template <class Fire>
    void ForEachEventPassed(float from, float to, bool includeFrom, Fire&& fire) const;

private:
    // Logs once per clip and path.
    void ReportMissing(const std::string& path) const;
    mutable std::vector<std::string> reportedMissing_;
};

// Blends `to` over `from` by `weight` (0 keeps `from`, 1 gives `to`); values only one side has
// are kept as they are. Stepped values switch at half way.
std::vector<PoseValue> BlendPoses(const std::vector<PoseValue>& from, const std::vector<PoseValue>& to, float weight);
// Applies values that may come from different clips.
void ApplyPose(GameObject& root, const std::vector<PoseValue>& values);
// The object a track path names below `root` ("" is root itself); null when missing.
GameObject* ResolveTrackPath(GameObject& root, const std::string& path);

class AnimationClip::Builder {
public:
    Builder(std::string name, float length);

    Builder& Position(std::string path, std::initializer_list<Key<Vector3>> keys, Interpolation i = Interpolation::Linear);
    Builder& EulerAngles(std::string path, std::initializer_list<Key<Vector3>> keys, Interpolation i = Interpolation::Linear);
    // Angles about z (degrees), the 2D turn.
    Builder& RotationZ(std::string path, std::initializer_list<Key<float>> keys, Interpolation i = Interpolation::Linear);
    Builder& Scale(std::string path, std::initializer_list<Key<Vector3>> keys, Interpolation i = Interpolation::Linear);
    Builder& Tint(std::string path, std::initializer_list<Key<Color>> keys, Interpolation i = Interpolation::Linear);
    Builder& Alpha(std::string path, std::initializer_list<Key<float>> keys, Interpolation i = Interpolation::Linear);
    Builder& SpriteSwap(std::string path, std::initializer_list<Key<std::shared_ptr<Sprite>>> keys);
    Builder& Active(std::string path, std::initializer_list<Key<bool>> keys);
    Builder& Float(std::string path, std::string property, std::initializer_list<Key<float>> keys,
                   Interpolation i = Interpolation::Linear);
    Builder& Event(float time, std::string function);
    Builder& Event(AnimationEvent event);
    Builder& Wrap(WrapMode mode);
    Builder& Loop(bool loop = true) { return Wrap(loop ? WrapMode::Loop : WrapMode::Once); }

    std::shared_ptr<AnimationClip> Done();

private:
    AnimationTrack& Add(std::string path, TrackProperty property, Interpolation i);
    std::shared_ptr<AnimationClip> clip_{};
    bool lengthGiven_ = false;
};

template <class Fire>
void AnimationClip::ForEachEventPassed(float from, float to, bool includeFrom, Fire&& fire) const {
    if (events.empty() || to < from) return;
    auto inRange = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!isLooping() || length <= 0.f) {
        for (const AnimationEvent& e : events)
            if (inRange(e.time)) fire(e);
        return;
    }
    // A huge step (a stalled frame) fires a bounded number of passes rather than spinning.
    constexpr long kMaxPasses = 64;
    long first = static_cast<long>(from / length);
    long last = static_cast<long>(to / length);
    if (first < 0) first = 0;
    if (last - first > kMaxPasses) first = last - kMaxPasses;
    for (long pass = first; pass <= last; ++pass) {
        for (const AnimationEvent& e : events) {
            float t = static_cast<float>(pass) * length + e.time;
            if (inRange(t)) fire(e);
        }
    }
}

}  // namespace engine
