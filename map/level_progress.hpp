#pragma once
// LevelProgress: the level result panel that every mini-game scene holds. A game ends with
//
//   GameMap::PointOnMap::SetLevelDone(stars);   // games of the level chooser; nothing without a point
//   LevelProgress::instance->SetStars(stars);    // stores the stars, grants the ticket
//   LevelProgress::instance->ShowPanel();        // stars one by one, then onComplete
//
// SetStars stores the stars under the scene the map launched (MapProgressController) and grants
// the ticket of a ticket level (GameMap::MapTicketController); a value outside 1 to 3 is logged as
// an error and recorded clamped to 1 to 3. ShowPanel shows what the last SetStars recorded: the
// game's controls in `objectToHide` fly up to world height 10 (above the screen of a size-5 camera,
// so the panel's canvas is a camera canvas), the blocker comes on, the panel slides to the middle,
// and after 1 s each star, 0.5 s apart, rings the chime "ракетки за пройденый уровень", grows to
// 180 x 180 and fires its firework; 3 s after the last star `onComplete` runs. Three stars take
// 5.5 s from ShowPanel to onComplete, one star 4.5 s; nothing waits for the tweens. A panel with
// fewer star images or fireworks than the stars shows only as many (logged). ShowPanel before any
// SetStars logs a warning and does nothing, so onComplete never runs.
//
// The panel is built from the template of level_progress_panel.hpp; a scene puts it in its canvas
// and sets `objectToHide` and the `onComplete` listeners. `instance` is the last panel created; it
// reads empty once that panel's scene is gone. Main thread only.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene_event.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/rect_transform.hpp"

class LevelProgress : public engine::Component {
public:
    static constexpr const char* kStarSound = "ракетки за пройденый уровень";
    static constexpr float kStarSize = 180.f;   // canvas units
    static constexpr float kHiddenHeight = 10.f;  // world units

    static inline engine::Ref<LevelProgress> instance;

    engine::Ref<engine::GameObject> blocker;
    std::vector<engine::Ref<engine::RectTransform>> objectToHide;
    std::vector<engine::Ref<engine::RectTransform>> stars;
    std::vector<engine::Ref<engine::ParticleSystem>> fireworks;
    engine::SceneEvent<> onComplete;
    int starsCount = 0;

    void SetStars(int stars);
    void ShowPanel();
    int GetStars() const { return starsCount; }

    void OnCreate() override;

    static void ResetForTests() { instance.Reset(); }

private:
    engine::Routine ShowPanelRoutine(int shown);
};
