/*
 * Turns keyframe tracks into values at a time and writes those values to an object tree. Sampling
 * runs in two stages: Evaluate wraps the time and reads each track into a PoseValue, then Apply
 * resolves the paths and writes. BlendPoses can sit between the stages, and its mixed result goes
 * to ApplyPose because it belongs to no single clip. The builder fills one shared clip and keeps
 * keys and events sorted by time, which the binary searches depend on. Pose values point at their
 * tracks, so the clip must outlive them and its track list must not change meanwhile.
 */
#include "engine/render/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/render/animation/animated_properties.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {
namespace {

bool AlwaysStepped(TrackProperty p) { return p == TrackProperty::Sprite || p == TrackProperty::Active; }

Vector4 Nlerp(Vector4 a, Vector4 b, float t) {
    // q and -q are the same rotation; flipping one when the dot product is negative takes the
    // shorter way round.
    if (Vector4::Dot(a, b) < 0.f) b = Vector4(-b.x, -b.y, -b.z, -b.w);
    Vector4 q = Vector4::LerpUnclamped(a, b, t);
    float m = q.magnitude();
    // Opposing inputs can cancel to almost zero length, which cannot be normalised, so identity is
    // returned.
    return m > 1e-6f ? Vector4(q.x / m, q.y / m, q.z / m, q.w / m) : Vector4(0, 0, 0, 1);
}

// Index of the last key at or before `t` (0 before the first).
std::size_t KeyAt(const std::vector<float>& times, float t) {
    // upper_bound finds the first key after t, and the one before it is wanted. With times 0, 0.5,
    // 1 and t = 0.5 it points at index 2, giving 1. Of several keys at one time the last wins,
    // which allows an instant jump.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

PoseValue EvaluateTrack(const AnimationTrack& track, float t) {
    PoseValue out;
    out.track = &track;
    if (track.times.empty()) return out;
    std::size_t i = KeyAt(track.times, t);
    const bool stepped = track.interpolation == Interpolation::Stepped || AlwaysStepped(track.property);
    if (track.property == TrackProperty::Sprite) {
        // Sprites live in their own list, parallel to times; the packed value stays unused.
        out.sprite = track.sprites[i];
        return out;
    }
    out.value = track.values[i];
    // Covers holding as well as stepping: t is at or before key i only before the first key or
    // exactly on one, and the last key has no successor to blend with.
    if (stepped || t <= track.times[i] || i + 1 >= track.times.size()) return out;
    const float t0 = track.times[i], t1 = track.times[i + 1];
    // Keys at 0 and 0.5 sampled at 0.2 give f = 0.4.
    const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.f;
    if (track.property == TrackProperty::LocalRotation) {
        out.value = Nlerp(track.values[i], track.values[i + 1], f);
    } else {
        out.value = Vector4::LerpUnclamped(track.values[i], track.values[i + 1], f);
    }
    return out;
}

void ApplyValue(GameObject& target, const PoseValue& v) {
    Transform& t = target.transform();
    const Vector4& x = v.value;
    switch (v.track->property) {
        case TrackProperty::LocalPosition: t.SetLocalPosition({x.x, x.y, x.z}); break;
        case TrackProperty::LocalEulerAngles: t.SetLocalEulerAngles({x.x, x.y, x.z}); break;
        case TrackProperty::LocalRotation: t.SetLocalRotation(Quaternion(x.x, x.y, x.z, x.w)); break;
        case TrackProperty::LocalScale: t.SetLocalScale({x.x, x.y, x.z}); break;
        case TrackProperty::Color:
            // Without a SpriteRenderer the colour, alpha and sprite cases write nothing and log
            // nothing.
            if (auto* r = target.GetComponent<SpriteRenderer>()) r->color = Color(x.x, x.y, x.z, x.w);
            break;
        case TrackProperty::Alpha:
            if (auto* r = target.GetComponent<SpriteRenderer>()) r->color.a = x.x;
            break;
        case TrackProperty::Sprite:
            if (auto* r = target.GetComponent<SpriteRenderer>()) r->SetSprite(v.sprite);
            break;
        case TrackProperty::Active: {
            const bool on = x.x >= 0.5f;
            // Clips are sampled every frame, so the flag is written only when it changes.
            if (target.activeSelf() != on) target.SetActive(on);
            break;
        }
        case TrackProperty::Float: AnimatedProperties::Write(target, v.track->propertyName, x.x); break;
    }
}

bool SameBinding(const AnimationTrack& a, const AnimationTrack& b) {
    // EulerAngles and RotationZ tracks share one property and so match each other; a LocalRotation
    // track on the same path does not match them.
    return a.property == b.property && a.path == b.path && a.propertyName == b.propertyName;
}

}  // namespace

GameObject* ResolveTrackPath(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform().Find(path);
    return found ? &found->gameObject() : nullptr;
}

float AnimationClip::WrapTime(float time) const {
    // A zero length would make fmod return NaN, so such a clip shows time 0.
    if (length <= 0.f || std::isnan(time)) return 0.f;
    switch (wrapMode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of its input: with length 1, -0.25 stays -0.25 and the
            // correction makes it 0.75. A time of exactly 1 gives 0, the first frame again.
            float t = std::fmod(time, length);
            return t < 0.f ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One full cycle is there and back, twice the length. With length 1, time 1.25 shows
            // 0.75 on the way back, and 2.25 shows 0.25 going forward again.
            float t = std::fmod(std::fabs(time), 2.f * length);
            return t > length ? 2.f * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: return std::clamp(time, 0.f, length);
    }
    return 0.f;
}

void AnimationClip::Evaluate(float time, std::vector<PoseValue>& out) const {
    const float t = WrapTime(time);
    // The caller's vector is reused, so its old values are dropped but its capacity stays.
    out.clear();
    out.reserve(tracks.size());
    for (const AnimationTrack& track : tracks) {
        // A track without keys yields no value, so it neither overwrites the object nor takes part
        // in a blend.
        if (!track.times.empty()) out.push_back(EvaluateTrack(track, t));
    }
}

void ApplyPose(GameObject& root, const std::vector<PoseValue>& values) {
    // Targets are looked up before anything is written: an active-flag write may run hooks that
    // change the tree.
    std::vector<std::pair<Ref<GameObject>, const PoseValue*>> targets;
    targets.reserve(values.size());
    for (const PoseValue& v : values) {
        if (!v.track) continue;
        targets.emplace_back(ResolveTrackPath(root, v.track->path), &v);
    }
    for (auto& [target, value] : targets) {
        // Null when the path was missing, or when an earlier write in this loop destroyed the
        // object.
        if (target) ApplyValue(*target, *value);
    }
}

void AnimationClip::Apply(GameObject& root, const std::vector<PoseValue>& values) const {
    for (const PoseValue& v : values) {
        // Only reports; ApplyPose resolves the paths again and skips the missing ones itself.
        if (v.track && !ResolveTrackPath(root, v.track->path)) ReportMissing(v.track->path);
    }
    ApplyPose(root, values);
}

void AnimationClip::Sample(GameObject& root, float time) const {
    std::vector<PoseValue> values;
    Evaluate(time, values);
    Apply(root, values);
}

void AnimationClip::ReportMissing(const std::string& path) const {
    // The list is mutable so that const sampling can record a path. It grows only by distinct
    // missing paths, so a linear search is enough.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), path) != reportedMissing_.end()) return;
    reportedMissing_.push_back(path);
    Log::Warning("Animation clip \"" + name + "\": no object at path \"" + path + "\"; its tracks are skipped");
}

// Matches values by what they write, not by position, so the two poses may come from clips with
// different tracks. Every value in both must have a track, since the pointers are followed
// unchecked. The result lists the bindings of `from` first, in order, then those found only in
// `to`.
std::vector<PoseValue> BlendPoses(const std::vector<PoseValue>& from, const std::vector<PoseValue>& to, float weight) {
    weight = std::clamp(weight, 0.f, 1.f);
    std::vector<PoseValue> out;
    out.reserve(from.size() + to.size());
    std::vector<bool> used(to.size(), false);
    for (const PoseValue& a : from) {
        PoseValue result = a;
        for (std::size_t j = 0; j < to.size(); ++j) {
            // A value of `to` is consumed by one partner, so duplicate bindings pair up in order
            // and none is emitted twice.
            if (used[j] || !SameBinding(*a.track, *to[j].track)) continue;
            used[j] = true;
            const PoseValue& b = to[j];
            const TrackProperty p = a.track->property;
            if (AlwaysStepped(p)) {
                // Flags and sprites cannot be mixed, so the whole value changes over, sprite and
                // track included.
                if (weight >= 0.5f) result = b;
            } else if (p == TrackProperty::LocalRotation) {
                result.value = Nlerp(a.value, b.value, weight);
                result.track = b.track;
            } else {
                // Alpha 0.4 blended towards 0.8 at weight 0.25 gives 0.5.
                result.value = Vector4::LerpUnclamped(a.value, b.value, weight);
                result.track = b.track;
            }
            break;
        }
        out.push_back(result);
    }
    for (std::size_t j = 0; j < to.size(); ++j)
        if (!used[j]) out.push_back(to[j]);
    return out;
}

// --- builder ---

AnimationClip::Builder AnimationClip::Build(std::string name, float length) { return Builder(std::move(name), length); }

AnimationClip::Builder::Builder(std::string name, float length) : clip_(std::make_shared<AnimationClip>()) {
    clip_->name = std::move(name);
    // An infinite or NaN length counts as not given, and Done then works it out.
    if (length > 0.f && std::isfinite(length)) {
        clip_->length = length;
        lengthGiven_ = true;
    }
}

AnimationTrack& AnimationClip::Builder::Add(std::string path, TrackProperty property, Interpolation i) {
    // The returned reference lasts only until the next track is added, since the vector may move;
    // callers fill it at once.
    AnimationTrack& track = clip_->tracks.emplace_back();
    track.path = std::move(path);
    track.property = property;
    track.interpolation = i;
    return track;
}

namespace {

// Keys arrive in any order; tracks keep them sorted (stable, so equal times keep their order).
template <class T, class Pack>
void FillKeys(AnimationTrack& track, std::initializer_list<Key<T>> keys, Pack pack) {
    // Elements of an initializer_list are const, so sorting needs a copy.
    std::vector<Key<T>> sorted(keys);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Key<T>& a, const Key<T>& b) { return a.time < b.time; });
    for (const Key<T>& k : sorted) {
        track.times.push_back(std::isfinite(k.time) ? k.time : 0.f);
        pack(track, k.value);
    }
}

void PackVector(AnimationTrack& t, const Vector3& v) { t.values.emplace_back(v, 0.f); }
void PackFloat(AnimationTrack& t, float v) { t.values.emplace_back(v, 0.f, 0.f, 0.f); }

}  // namespace

AnimationClip::Builder& AnimationClip::Builder::Position(std::string path, std::initializer_list<Key<Vector3>> keys,
                                                         Interpolation i) {
    FillKeys(Add(std::move(path), TrackProperty::LocalPosition, i), keys, PackVector);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::EulerAngles(std::string path, std::initializer_list<Key<Vector3>> keys,
                                                            Interpolation i) {
    FillKeys(Add(std::move(path), TrackProperty::LocalEulerAngles, i), keys, PackVector);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::RotationZ(std::string path, std::initializer_list<Key<float>> keys,
                                                          Interpolation i) {
    // x and y are packed as 0, so this track resets those angles as well as turning about z.
    FillKeys(Add(std::move(path), TrackProperty::LocalEulerAngles, i), keys,
             [](AnimationTrack& t, float z) { t.values.emplace_back(0.f, 0.f, z, 0.f); });
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Scale(std::string path, std::initializer_list<Key<Vector3>> keys,
                                                      Interpolation i) {
    FillKeys(Add(std::move(path), TrackProperty::LocalScale, i), keys, PackVector);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Tint(std::string path, std::initializer_list<Key<Color>> keys,
                                                     Interpolation i) {
    FillKeys(Add(std::move(path), TrackProperty::Color, i), keys,
             [](AnimationTrack& t, const Color& c) { t.values.emplace_back(c.r, c.g, c.b, c.a); });
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Alpha(std::string path, std::initializer_list<Key<float>> keys,
                                                      Interpolation i) {
    FillKeys(Add(std::move(path), TrackProperty::Alpha, i), keys, PackFloat);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::SpriteSwap(std::string path,
                                                           std::initializer_list<Key<std::shared_ptr<Sprite>>> keys) {
    FillKeys(Add(std::move(path), TrackProperty::Sprite, Interpolation::Stepped), keys,
             [](AnimationTrack& t, const std::shared_ptr<Sprite>& s) {
                 // An empty value per key keeps values as long as times, as for the other tracks.
                 t.values.emplace_back();
                 t.sprites.push_back(s);
             });
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Active(std::string path, std::initializer_list<Key<bool>> keys) {
    // Flags become 1 or 0 in x, which ApplyValue reads back against 0.5.
    FillKeys(Add(std::move(path), TrackProperty::Active, Interpolation::Stepped), keys,
             [](AnimationTrack& t, bool on) { PackFloat(t, on ? 1.f : 0.f); });
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Float(std::string path, std::string property,
                                                      std::initializer_list<Key<float>> keys, Interpolation i) {
    AnimationTrack& track = Add(std::move(path), TrackProperty::Float, i);
    // The name must be set here because Add does not take one; AnimatedProperties looks the setter
    // up by it.
    track.propertyName = std::move(property);
    FillKeys(track, keys, PackFloat);
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Event(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return Event(std::move(e));
}

AnimationClip::Builder& AnimationClip::Builder::Event(AnimationEvent event) {
    if (!std::isfinite(event.time) || event.time < 0.f) {
        Log::Error("Animation clip \"" + clip_->name + "\": event \"" + event.function + "\" has a bad time; using 0");
        event.time = 0.f;
    }
    // Inserting after equal times keeps events at the same moment in the order they were added,
    // which is also the order they fire in.
    auto at = std::upper_bound(clip_->events.begin(), clip_->events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    clip_->events.insert(at, std::move(event));
    return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Wrap(WrapMode mode) {
    clip_->wrapMode = mode;
    return *this;
}

std::shared_ptr<AnimationClip> AnimationClip::Builder::Done() {
    if (!lengthGiven_) {
        float end = 0.f;
        // Keys are sorted, so the last time of a track is its latest. Keys up to 0.5 and an event
        // at 0.8 give a length of 0.8, so the event is still reached.
        for (const AnimationTrack& t : clip_->tracks)
            if (!t.times.empty()) end = std::max(end, t.times.back());
        for (const AnimationEvent& e : clip_->events) end = std::max(end, e.time);
        clip_->length = end;
    }
    // The builder keeps sharing this clip, so calling it again after Done changes the clip already
    // handed out.
    return clip_;
}

}  // namespace engine
