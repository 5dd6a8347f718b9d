/*
 * Builds skeletons and their clips and samples the clips' keys. A Builder collects one timeline
 * per bone and channel with its keys sorted by time, and Done settles the duration. SkeletonData
 * then resolves bone names to indices as items are added, so parents must come before children,
 * and bones before the slots and animations that use them. Later playback works with those indices
 * and with ValueAt.
 */
#include "engine/render/animation/skeleton_data.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

// Finds the first key later than `time` and blends from the one before it; outside the keys the
// nearest end value holds. With x = 0 at 0 s and x = 10 at 2 s, time 0.5 gives f = 0.25 and x =
// 2.5. The search needs keys in time order, which MakeTimeline provides.
Vector2 BoneTimeline::ValueAt(float time) const {
    // The neutral value for each channel: scale is multiplied onto the setup pose, while the
    // others are added to it.
    if (keys.empty()) return channel == BoneChannel::Scale ? Vector2(1.f, 1.f) : Vector2();
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key<Vector2>& k) { return t < k.time; });
    if (it == keys.begin()) return keys.front().value;
    const Key<Vector2>& a = *(it - 1);
    if (it == keys.end() || interpolation == Interpolation::Stepped) return a.value;
    const Key<Vector2>& b = *it;
    const float f = b.time > a.time ? (time - a.time) / (b.time - a.time) : 1.f;
    return {a.value.x + (b.value.x - a.value.x) * f, a.value.y + (b.value.y - a.value.y) * f};
}

SkeletonClip::Builder SkeletonClip::Build(std::string name, float duration) { return Builder(std::move(name), duration); }

SkeletonClip::Builder::Builder(std::string name, float duration) {
    clip_.name = std::move(name);
    // A zero, negative, infinite or NaN duration is not taken as given, which leaves Done to
    // derive one from the keys.
    if (duration > 0.f && std::isfinite(duration)) {
        clip_.duration = duration;
        durationGiven_ = true;
    }
}

namespace {

BoneTimeline MakeTimeline(std::string bone, BoneChannel channel, Interpolation i, std::vector<Key<Vector2>> keys) {
    // Stable, so keys with equal times keep their written order. Two keys at 1 s make a jump: the
    // value blends towards the first until 1 s and is the second from then on.
    std::stable_sort(keys.begin(), keys.end(), [](const Key<Vector2>& a, const Key<Vector2>& b) { return a.time < b.time; });
    BoneTimeline t;
    t.bone = std::move(bone);
    t.channel = channel;
    t.interpolation = i;
    t.keys = std::move(keys);
    return t;
}

}  // namespace

SkeletonClip::Builder& SkeletonClip::Builder::Translate(std::string bone, std::initializer_list<Key<Vector2>> keys,
                                                        Interpolation i) {
    clip_.timelines.push_back(MakeTimeline(std::move(bone), BoneChannel::Translate, i, keys));
    return *this;
}

SkeletonClip::Builder& SkeletonClip::Builder::Rotate(std::string bone, std::initializer_list<Key<float>> keys,
                                                     Interpolation i) {
    std::vector<Key<Vector2>> packed;
    // The angle travels in x, where Pose reads it, so all channels share one key type. Angles
    // blend as plain numbers: from 350 to 10 the bone turns back through 180 instead of taking the
    // short way.
    for (const Key<float>& k : keys) packed.push_back({k.time, Vector2(k.value, 0.f)});
    clip_.timelines.push_back(MakeTimeline(std::move(bone), BoneChannel::Rotate, i, std::move(packed)));
    return *this;
}

SkeletonClip::Builder& SkeletonClip::Builder::Scale(std::string bone, std::initializer_list<Key<Vector2>> keys,
                                                    Interpolation i) {
    clip_.timelines.push_back(MakeTimeline(std::move(bone), BoneChannel::Scale, i, keys));
    return *this;
}

SkeletonClip SkeletonClip::Builder::Done() {
    if (!durationGiven_) {
        float end = 0.f;
        // Sorted keys make the last one the latest. Timelines ending at 0.5 and 1.2 give a
        // duration of 1.2; a clip without keys gets 0.
        for (const BoneTimeline& t : clip_.timelines)
            if (!t.keys.empty()) end = std::max(end, t.keys.back().time);
        clip_.duration = end;
    }
    return clip_;
}

void SkeletonData::AddBone(BoneData bone) {
    // Names are how parents, slots and timelines find a bone, so the first holder of a name keeps
    // it.
    if (FindBone(bone.name) >= 0) {
        Log::Error("Skeleton \"" + name + "\": bone \"" + bone.name + "\" added twice; the second is skipped");
        return;
    }
    bone.parentIndex = -1;
    if (!bone.parent.empty()) {
        // Only bones already stored can be found, so a parent's index is always smaller than its
        // child's. Pose relies on this to build the matrices in one pass.
        bone.parentIndex = FindBone(bone.parent);
        if (bone.parentIndex < 0) {
            Log::Error("Skeleton \"" + name + "\": bone \"" + bone.name + "\" has no parent \"" + bone.parent +
                       "\" (parents come first); it hangs from the root");
            // Index 0 stands for the root; the very first bone has nothing to hang from and
            // becomes a root itself.
            bone.parentIndex = bones_.empty() ? -1 : 0;
        }
    }
    bones_.push_back(std::move(bone));
}

void SkeletonData::AddSlot(SlotData slot) {
    slot.boneIndex = FindBone(slot.bone);
    if (slot.boneIndex < 0) {
        if (bones_.empty()) {
            Log::Error("Skeleton \"" + name + "\": slot \"" + slot.name + "\" added before any bone; skipped");
            return;
        }
        Log::Error("Skeleton \"" + name + "\": slot \"" + slot.name + "\" names no bone \"" + slot.bone +
                   "\"; it is attached to the root");
        slot.boneIndex = 0;
    }
    // The order of adding is kept and is also the drawing order, so later slots are drawn after
    // earlier ones.
    slots_.push_back(std::move(slot));
}

void SkeletonData::AddAnimation(SkeletonClip clip) {
    for (BoneTimeline& t : clip.timelines) {
        // Resolved against the bones present now; a bone added afterwards is not picked up. An
        // unresolved timeline stays in the clip with index -1, and Pose skips it.
        t.boneIndex = FindBone(t.bone);
        if (t.boneIndex < 0)
            Log::Error("Skeleton \"" + name + "\": animation \"" + clip.name + "\" keys a missing bone \"" + t.bone +
                       "\"; those keys are ignored");
    }
    for (SkeletonClip& existing : animations_) {
        if (existing.name == clip.name) {
            Log::Error("Skeleton \"" + name + "\": animation \"" + clip.name + "\" added twice; the last one counts");
            // Overwrites the clip where it stands, so pointers already handed out for this name
            // now see the new contents.
            existing = std::move(clip);
            return;
        }
    }
    animations_.push_back(std::move(clip));
}

int SkeletonData::FindBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(const std::string& slotName) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer refers into `animations_`, so adding a clip under a new name can invalidate it.
// Entries being played hold such pointers, so clips should be complete before playback starts.
const SkeletonClip* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const SkeletonClip& c : animations_)
        if (c.name == animationName) return &c;
    return nullptr;
}

}  // namespace engine
