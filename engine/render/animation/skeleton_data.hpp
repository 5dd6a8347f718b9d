#pragma once
// SkeletonData: a 2D skeleton shared by every SkeletonAnimation that shows it: bones in a tree,
// slots that attach sprites to bones (in draw order), and named clips of bone keys.
//
//   auto data = std::make_shared<engine::SkeletonData>();
//   data->AddBone({.name = "root"});
//   data->AddBone({.name = "arm", .parent = "root", .position = {0.5f, 0.f}});
//   data->AddSlot({.name = "arm", .bone = "arm", .sprite = armSprite});
//   data->AddAnimation(engine::SkeletonClip::Build("wave", 1.f)
//                          .Rotate("arm", {{0.f, 0.f}, {0.5f, 30.f}, {1.f, 0.f}})
//                          .Done());
//
// Units: positions in the skeleton's local units (world units at scale 1), rotations in degrees
// counter-clockwise, durations and key times in seconds. Bone keys are relative to the setup pose:
// translations add to it, rotations add, scales multiply. A bone's parent must be added before it.
// Bad data (a missing parent or bone, a duplicate name) logs an error and is skipped or attached
// to the root.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/animation/animation_clip.hpp"

namespace engine {

class Sprite;

struct BoneData {
    std::string name{};
    std::string parent{};  // empty for a root bone
    Vector2 position{};    // in the parent bone's space
    float rotation = 0.f;  // degrees
    Vector2 scale{1.f, 1.f};
    int parentIndex = -1;  // filled by AddBone
};

struct SlotData {
    std::string name{};
    std::string bone{};
    std::shared_ptr<Sprite> sprite{};  // null draws nothing
    Vector2 offset{};          // sprite pivot in the bone's space
    float rotation = 0.f;    // degrees
    Vector2 scale{1.f, 1.f};
    Color color = Color::white();
    int boneIndex = 0;  // filled by AddSlot
};

enum class BoneChannel { Translate, Rotate, Scale };

struct BoneTimeline {
    std::string bone{};
    BoneChannel channel = BoneChannel::Rotate;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Key<Vector2>> keys{};  // ascending; rotations in x
    int boneIndex = -1;  // filled by AddAnimation
    // The value at `time` (before the first key the first holds, after the last the last).
    Vector2 ValueAt(float time) const;
};

struct SkeletonClip {
    class Builder;
    // A duration <= 0 takes the last key time.
    static Builder Build(std::string name, float duration = 0.f);

    std::string name{};
    float duration = 0.f;
    std::vector<BoneTimeline> timelines{};
};

class SkeletonClip::Builder {
public:
    Builder(std::string name, float duration);
    Builder& Translate(std::string bone, std::initializer_list<Key<Vector2>> keys, Interpolation i = Interpolation::Linear);
    Builder& Rotate(std::string bone, std::initializer_list<Key<float>> keys, Interpolation i = Interpolation::Linear);
    Builder& Scale(std::string bone, std::initializer_list<Key<Vector2>> keys, Interpolation i = Interpolation::Linear);
    SkeletonClip Done();

private:
    SkeletonClip clip_;
    bool durationGiven_ = false;
};

class SkeletonData {
public:
    std::string name{};

    void AddBone(BoneData bone);
    void AddSlot(SlotData slot);
    void AddAnimation(SkeletonClip clip);

    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<SkeletonClip>& animations() const { return animations_; }
    int FindBone(const std::string& name) const;  // -1 when missing
    int FindSlot(const std::string& name) const;
    const SkeletonClip* FindAnimation(const std::string& name) const;

private:
    std::vector<BoneData> bones_{};
    std::vector<SlotData> slots_{};
    std::vector<SkeletonClip> animations_{};
};

}  // namespace engine
