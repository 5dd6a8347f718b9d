/*
 * Fills the list of scene names that the base offer obtains through ScenesList(), converting each
 * member with ToString because the list holds text.
 */
#include "app_services/scene_loader/sleepless_scene_offer.hpp"

#include "app_services/scenes.hpp"

namespace Zorv::SceneManagement {

// A new member of Scenes is not picked up by itself: unless it is added here, its scene falls
// under the base's timeout.
SleeplessSceneOffer::SleeplessSceneOffer() {
    for (Scenes scene :
         {Scenes::Minigame9, Scenes::Minigame10, Scenes::GameMap, Scenes::Minigame1_part1, Scenes::Minigame2,
          Scenes::Minigame2Welding, Scenes::Minigame2Final, Scenes::Minigame3, Scenes::Minigame4, Scenes::Minigame5,
          Scenes::Minigame6, Scenes::Minigame7, Scenes::Minigame8, Scenes::Minigame11, Scenes::Minigame12,
          Scenes::Minigame13, Scenes::Minigame14, Scenes::LevelChooser, Scenes::Minigame5_1, Scenes::Minigame5_2,
          Scenes::Minigame5_3, Scenes::Minigame5Intro, Scenes::Minigame5Outro, Scenes::Minigame1_part2,
          Scenes::Minigame4_Intro, Scenes::Minigame4_Outro}) {
        slepless_scenes.push_back(ToString(scene));
    }
}

}  // namespace Zorv::SceneManagement
