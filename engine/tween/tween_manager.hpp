#pragma once
// TweenManager: owns every live tween, installs its update into the World's Tweens slot the first
// time a tween is made in that World (and again in each new World, dropping the old World's
// tweens), and advances the top-level tweens once per frame in creation order, so a later tween on
// the same property wins. Tweens made during the update first move in the next frame's update.
//
// Static state: one manager per process (Instance()), reset whenever the World changes.
// Game code uses tweens.hpp; this header is for the tween module itself and its tests.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/tween.hpp"
#include "engine/tween/tween_core.hpp"

namespace engine {

class TweenManager {
public:
    static TweenManager& Instance();

    // Registers a new top-level core and returns its handle; installs the update if needed.
    Tween Add(std::unique_ptr<detail::TweenCore> core);
    detail::TweenCore* Resolve(std::uint32_t slot, std::uint32_t generation);
    Tween HandleOf(const detail::TweenCore& core) const;

    // Moves a fresh top-level core under a sequence; null (with a logged error) when it cannot.
    std::unique_ptr<detail::TweenCore> TakeForSequence(detail::TweenCore& core, const detail::TweenCore& sequence);

    // Advances a core to an absolute time (delay included), running the callbacks crossed.
    void Goto(detail::TweenCore& core, double time);
    void Kill(detail::TweenCore& core);
    void Complete(detail::TweenCore& core);
    void Pause(detail::TweenCore& core);
    void Play(detail::TweenCore& core);
    void Rewind(detail::TweenCore& core);

    // --- over all top-level tweens ---
    int KillById(std::string_view id, bool complete);
    int KillByTarget(const Object& target, bool complete);
    int CompleteById(std::string_view id);
    int KillAll(bool complete);
    std::vector<Tween> PauseAll();
    int PlayAll();
    int PauseById(std::string_view id);
    int PlayById(std::string_view id);
    bool IsTweening(const Object& target) const;
    std::vector<Tween> PausedTweens() const;
    int ActiveCount() const;
    int PlayingCount() const;

    Ease defaultEase = Ease::OutQuad;
    LoopType defaultLoopType = LoopType::Restart;
    bool defaultUnscaled = false;
    bool verboseLogs = false;
    void Reserve(int tweens);

    // One frame: scaled tweens by Time::deltaTime, unscaled ones by Time::unscaledDeltaTime.
    void Update();

private:
    struct Slot {
        detail::TweenCore* core = nullptr;
        std::uint32_t generation = 1;
    };
    void EnsureInstalled();
    void Reset();
    std::uint32_t AllocateSlot(detail::TweenCore& core);
    void FreeSlots(detail::TweenCore& core);
    bool TargetsGone(const detail::TweenCore& core) const;
    void Startup(detail::TweenCore& core);
    void Render(detail::TweenCore& core, int loopIndex, double fraction);
    void FireWaypoints(detail::TweenCore& core, int waypoint, int loopIndex);
    void RenderSequence(detail::TweenCore& core, int loopIndex, double fraction);
    void Fire(detail::TweenCore& core, const std::function<void()>& callback);
    bool MatchesTarget(const detail::TweenCore& core, const Object& target) const;
    void Compact();

    std::vector<std::unique_ptr<detail::TweenCore>> active_;  // top level, creation order
    std::vector<Slot> slots_{1};                              // slot 0 is "none"
    std::vector<std::uint32_t> freeSlots_;
    void* installedWorld_ = nullptr;
    std::weak_ptr<int> installedToken_;  // expires with the World's system list
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
