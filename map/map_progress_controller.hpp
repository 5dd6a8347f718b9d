#pragma once
// MapProgressController: the record of the level the map launched last, and the writer and reader
// of the stars each level earned.
//
//   MapProgressController::SetScenePlayingNow(Zorv::Scenes::Minigame7);   // the map, at a launch
//   MapProgressController::SetSceneCompleted(2);        // "Minigame7_completed" = 1, "Map_Minigame7" = 2
//   int stars = MapProgressController::GetSceneStars(Zorv::Scenes::Minigame7);   // 2
//
// The record follows the map's launches, not the scene that ends: a follow-on scene
// ("Minigame2Final") or a game reached from the level chooser stores under whatever the map
// launched last, and under None ("Map_None", "None_completed") when it launched nothing since the
// app started. Stars are overwritten, not maximised: a worse replay lowers them.
//
// Every star read goes through ReadStars: a stored value outside 0 to 3 (a damaged file) reads as
// the nearest value in range, and one that is no number reads as 0; either is logged once with its
// key. Main thread only. State: `scenePlayingNow` (static, for the whole run).
#include <string>
#include <string_view>

#include "app_services/scenes.hpp"
#include "engine/core/component.hpp"

class MapProgressController : public engine::Component {
public:
    static inline Zorv::Scenes scenePlayingNow = Zorv::Scenes::None;

    static constexpr int kMaxStars = 3;

    static void SetScenePlayingNow(Zorv::Scenes scene);
    // Writes 1 under the scene's name + "_completed", then `starCount` under SceneKey(scene).
    static void SetSceneCompleted(int starCount);

    // "Map_" followed by the scene's name.
    static std::string SceneKey(Zorv::Scenes scene);
    // The stars stored under `key`, 0 to 3; 0 when absent.
    static int ReadStars(std::string_view key);
    static int GetSceneStars(Zorv::Scenes scene) { return ReadStars(SceneKey(scene)); }

    static void ResetForTests();
};
