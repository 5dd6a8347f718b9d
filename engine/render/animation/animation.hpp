#pragma once
// Animation: the legacy clip player. It holds clips by name and plays one at a time on its object
// tree, without states or parameters:
//
//   auto& player = go.AddComponent<engine::Animation>();
//   player.AddClip(spinClip);            // under the clip's own name; the first is the default
//   player.Play("Spin");
//   if (!player.isPlaying()) ...
//
// Each frame (the animator slot, after Tick) the playing clip advances by Time::deltaTime() times
// `speed` (unscaledDeltaTime() when `unscaledTime`), fires its events through events() and poses
// the tree. A clip that does not loop stops at its end after posing its last frame. Stop rewinds
// and leaves the pose where it is. With playAutomatically the default clip starts on activation.
// Unknown names log a warning and play nothing. Seconds throughout.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/animation/animation_clip.hpp"
#include "engine/render/animation/animation_event_table.hpp"

namespace engine {

class Animation : public Component {
public:
    bool playAutomatically = true;
    bool unscaledTime = false;
    float speed = 1.f;

    // A null clip is refused with an error; an empty name takes the clip's name. The first clip
    // added becomes the default unless SetDefaultClip names another.
    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }
    void SetDefaultClip(std::string_view name);
    const std::string& defaultClip() const { return defaultClip_; }

    // Starts (or restarts) a clip from 0; false when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    // Stops only when that clip is playing.
    void Stop(std::string_view name);
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    // The playing clip's name, empty when none.
    std::string playingClip() const;

    // Seconds into the playing clip.
    float time() const { return time_; }
    void SetTime(float seconds);

    // Poses the tree with `name` at `seconds` without playing it.
    void SampleAt(std::string_view name, float seconds);

    AnimationEventTable& events() { return events_; }

    void Advance(float deltaSeconds);
    void FrameUpdate();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    int IndexOf(std::string_view name) const;

    std::vector<Entry> clips_;
    std::string defaultClip_;
    AnimationEventTable events_;
    int playing_ = -1;
    float time_ = 0.f;
    bool fresh_ = false;
};

}  // namespace engine
