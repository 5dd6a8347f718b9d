#pragma once
// Core::MainMenuController: the main menu's own behaviour. It plays the menu music, lets the menu
// rocket arrive and idle with a blink every 5 s, and on Play sends the rocket away and switches to
// the level map once the departure has played.
//
//   auto& menu = go.AddComponent<Core::MainMenuController>();
//   menu.playAnimations = &rocketSkeleton;          // before the object is active
//   playButton.onClick += engine::Delegate<void()>::Bound(&menu, [&menu] { menu.PlayClick(); });
//
// On creation, while the developer switch Zorv::ZorvSettings::isUnlockedProgress is on, it grants
// 99 tickets and stores 3 stars for each game of the developer table (every creation grants
// again; nothing is saved). On its begin: music "TestBackground" at 0.5, looping; track 0 plays
// "rocket arrives" and then "idle"; the blink ("idle_with_blink", then "idle") comes 1 s after the
// start and every 5 s after, cutting short whatever plays on track 0. Play: once only; the blink
// stops, track 0 plays "tap" and then "rocket flies away", and when the departure completes the
// game switches to "GameMap" with the default fade. Times in scaled seconds.
#include <array>

#include "app_services/scenes.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/animation/skeleton_animation.hpp"

namespace Core {

class MainMenuController : public engine::Component {
public:
    static constexpr const char* flayAwayAnimName = "rocket flies away";
    static constexpr const char* kMusic = "TestBackground";
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kFirstBlink = 1.f;   // seconds after the start
    static constexpr float kBlinkEvery = 5.f;   // seconds
    static constexpr int kDeveloperTickets = 99;
    static constexpr int kDeveloperStars = 3;

    // The scenes that the developer switch gives 3 stars, in the order they are stored.
    static constexpr std::array<Zorv::Scenes, 17> kDeveloperGrant = {
        Zorv::Scenes::Minigame1_part1, Zorv::Scenes::Minigame1_part2, Zorv::Scenes::Minigame2,
        Zorv::Scenes::Minigame3,       Zorv::Scenes::Minigame4_Intro, Zorv::Scenes::Minigame4,
        Zorv::Scenes::Minigame5,       Zorv::Scenes::Minigame5Intro,  Zorv::Scenes::Minigame6,
        Zorv::Scenes::Minigame7,       Zorv::Scenes::Minigame8,       Zorv::Scenes::Minigame9,
        Zorv::Scenes::Minigame10,      Zorv::Scenes::Minigame11,      Zorv::Scenes::Minigame12,
        Zorv::Scenes::Minigame13,      Zorv::Scenes::Minigame14,
    };

    engine::Ref<engine::SkeletonAnimation> playAnimations;
    bool inTransition = false;

    void PlayClick();
    void BlickRocket();
    void AnimationState_Complete(const engine::TrackEntry& entry);

    void OnCreate() override;
    void OnBegin() override;

private:
    void CheckHiddenInformation();
    engine::SkeletonAnimation::Handler CompleteHandler();
};

}  // namespace Core
