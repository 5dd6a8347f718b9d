#pragma once
// SkeletonAnimation: shows a SkeletonData on its object and plays its clips on numbered tracks.
// Higher tracks apply over lower ones (a blink on track 1 over a walk on track 0).
//
//   auto& skeleton = go.AddComponent<engine::SkeletonAnimation>();
//   skeleton.SetSkeletonData(fingerData);
//   skeleton.SetAnimation(0, "tap", false);
//   skeleton.AddAnimation(0, "idle", true, 0.f);   // after one pass of "tap"
//   skeleton.onComplete += engine::SkeletonAnimation::Handler::Lambda(
//       [](const engine::TrackEntry& e) { if (e.animationName == "tap") ... });
//
// Time: each frame (the animator slot, after Tick) every track advances by Time::deltaTime()
// (unscaledDeltaTime() when `unscaledTime`) times `timeScale` times the entry's own timeScale.
// An entry's trackTime (seconds) may be set to jump within it.
// Queueing: AddAnimation puts an entry after the last one of the track; it starts once the entry
// before it has played `delay` seconds. A delay <= 0 means one pass of the entry before it (for a
// looping one, the end of the pass it is in when queued) plus the delay. On an empty track the
// entry starts after `delay` seconds. SetAnimation replaces the track's entry and drops its queue.
// Events (engine::Event, handlers may set or add animations): onStart when an entry begins,
// onComplete after every full pass (once for one that does not loop, which then holds its last
// pose), onEnd when an entry is replaced or cleared.
//
// Drawing: each slot's sprite at its bone, in slot order, through the render device in the world
// (the Renderer base gives sorting). SlotQuads() gives the same quads in skeleton space so a UI
// graphic can map and draw them itself.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector2.hpp"
#include "engine/render/animation/skeleton_data.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Texture2D;

struct TrackEntry {
    int trackIndex = 0;
    std::string animationName{};
    const SkeletonClip* animation = nullptr;  // owned by the skeleton data
    bool loop = false;
    float delay = 0.f;      // seconds of the previous entry before this one starts
    float trackTime = 0.f;  // seconds since this entry started
    float timeScale = 1.f;
    float duration() const { return animation ? animation->duration : 0.f; }
};

// A slot's sprite as a quad in skeleton space.
struct SlotQuad {
    const Texture2D* texture = nullptr;
    std::array<Vector2, 4> corners{};  // lower left, lower right, upper right, upper left
    std::array<Vector2, 4> uvs{};
    Color color = Color::white();
    float pixelsPerUnit = 100.f;
};

// A bone's pose in skeleton space.
struct BonePose {
    Vector2 position{};
    float rotation = 0.f;  // degrees
    Vector2 scale{1.f, 1.f};
};

class SkeletonAnimation : public Renderer {
public:
    using Handler = Delegate<void(const TrackEntry&)>;

    float timeScale = 1.f;
    bool unscaledTime = false;
    Color color = Color::white();  // multiplies every slot

    Event<const TrackEntry&> onStart;
    Event<const TrackEntry&> onComplete;
    Event<const TrackEntry&> onEnd;

    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }

    // Null (and a logged error) for an unknown animation or a negative track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // Advances all tracks by `deltaSeconds` (before timeScale) and poses the skeleton.
    void Advance(float deltaSeconds);
    void FrameUpdate();

    // Skeleton-space pose of a bone after the last update; false for an unknown bone.
    bool GetBonePose(const std::string& bone, BonePose& out) const;
    // A bone's origin in world units.
    Vector3 BoneWorldPosition(const std::string& bone) const;
    std::vector<SlotQuad> SlotQuads() const;

    Bounds bounds() const override;
    void Render(const RenderContext& context) override;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    struct Affine {  // x' = a x + b y + tx, y' = c x + d y + ty
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Affine operator*(const Affine& o) const;
        static Affine Trs(Vector2 t, float degrees, Vector2 s);
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        bool started = false;  // the current entry's delay ran out and onStart fired
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };

    std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
    Track* TrackAt(int index, bool create);
    void Begin(Track& track, std::shared_ptr<TrackEntry> entry);
    // Fires onComplete for passes crossed in (from, to]; false when a handler changed the track.
    bool Completions(int trackIndex, const std::shared_ptr<TrackEntry>& entry, float from, float to);
    void Pose();

    std::shared_ptr<const SkeletonData> data_{};
    std::vector<Track> tracks_{};
    std::vector<BoneData> pose_{};    // local bone values after the tracks
    std::vector<Affine> world_{};     // skeleton-space bone matrices
};

}  // namespace engine
