/*
 * Plays one clip at a time by moving a clock, posing the object tree and then firing the events
 * passed. Play selects an entry and registers the component with AnimationSystem, whose step calls
 * FrameUpdate and so Advance. The state shared by all of this is an index into the clip list, the
 * time, and a flag marking a time that was set but not yet shown. Event handlers may call back
 * into the player, so Advance works from local copies and checks its state again afterwards.
 */
#include "engine/render/animation/animation.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/animation/animation_system.hpp"

namespace engine {
namespace {

void StepAnimation(Component& c) { static_cast<Animation&>(c).FrameUpdate(); }

}  // namespace

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Error("Animation on \"" + gameObject().name + "\": AddClip got no clip");
        return;
    }
    if (name.empty()) name = clip->name;
    if (int i = IndexOf(name); i >= 0) {
        // Replacing in place keeps the index, so a playing clip of this name goes on with the new
        // data at the current time.
        clips_[static_cast<std::size_t>(i)].clip = std::move(clip);
        return;
    }
    if (defaultClip_.empty()) defaultClip_ = name;
    clips_.push_back(Entry{std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) return;
    // playing_ is an index, so it must follow the erase: removing entry 0 while entry 2 plays
    // makes it 1. Removing the playing clip ends playback.
    if (playing_ == i) playing_ = -1;
    else if (playing_ > i) --playing_;
    clips_.erase(clips_.begin() + i);
}

std::shared_ptr<const AnimationClip> Animation::GetClip(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : clips_[static_cast<std::size_t>(i)].clip;
}

void Animation::SetDefaultClip(std::string_view name) { defaultClip_ = std::string(name); }

int Animation::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animation::Play() { return Play(defaultClip_); }

bool Animation::Play(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) {
        Log::Warning("Animation on \"" + gameObject().name + "\": no clip named \"" + std::string(name) + "\"");
        return false;
    }
    playing_ = i;
    time_ = 0.f;
    fresh_ = true;
    // On an inactive component the choice is only recorded; OnActivate registers it later.
    if (isActiveAndEnabled()) AnimationSystem::Add(*this, &StepAnimation);
    return true;
}

void Animation::Stop() {
    playing_ = -1;
    time_ = 0.f;
}

void Animation::Stop(std::string_view name) {
    if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

std::string Animation::playingClip() const {
    return playing_ >= 0 ? clips_[static_cast<std::size_t>(playing_)].name : std::string{};
}

void Animation::SetTime(float seconds) {
    time_ = std::isfinite(seconds) ? seconds : 0.f;
    // The next Advance shows exactly this time, and fires events lying on it, before the clock
    // moves on.
    fresh_ = true;
}

void Animation::SampleAt(std::string_view name, float seconds) {
    if (auto clip = GetClip(name)) clip->Sample(gameObject(), seconds);
}

void Animation::FrameUpdate() {
    Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
}

void Animation::Advance(float deltaSeconds) {
    if (playing_ < 0 || !std::isfinite(deltaSeconds)) return;
    // Holds the clip alive even if a handler removes or replaces its entry.
    std::shared_ptr<const AnimationClip> clip = clips_[static_cast<std::size_t>(playing_)].clip;
    const int playing = playing_;
    const float from = time_;
    const bool includeFrom = fresh_;
    // The first step after Play or SetTime does not add the delta, so the frame at the start time
    // is really shown.
    if (!fresh_) time_ += deltaSeconds;
    fresh_ = false;
    const float to = time_;
    // A clip that does not loop ends at its length: its last frame is posed and its events there
    // fire, then it stops.
    const bool ends = !clip->isLooping() && to >= clip->length;

    // Events are copied out first so that handlers run after the pose is written.
    std::vector<AnimationEvent> fired;
    clip->ForEachEventPassed(from, to, includeFrom, [&](const AnimationEvent& e) { fired.push_back(e); });
    clip->Sample(gameObject(), to);
    Ref<Animation> self(this);
    for (const AnimationEvent& e : fired) {
        events_.Fire(e, "the Animation of \"" + gameObject().name + "\"");
        // A handler may destroy this component; the Ref then reads as null and no member may be
        // touched.
        if (!self) return;
    }
    // A handler that played or stopped something has the last word.
    if (ends && playing_ == playing && time_ == to && !fresh_) Stop();
}

void Animation::OnActivate() {
    AnimationSystem::Add(*this, &StepAnimation);
    if (playAutomatically && playing_ < 0 && !defaultClip_.empty()) Play();
}

// Playback state is kept, so reactivation resumes the clip where it was.
void Animation::OnDeactivate() { AnimationSystem::Remove(*this); }

void Animation::OnTeardown() { AnimationSystem::Remove(*this); }

}  // namespace engine
