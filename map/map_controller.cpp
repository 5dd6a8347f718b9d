/*
 * Runs the map from its opening to a launch. OnBegin settles the queue and the level states,
 * announces them through OnMapInitCompleted, then starts Process, which reads those states to move
 * the camera, pick a greeting and start WayWalk over the way points. Taps come in through the
 * static Swipe event while the component is active and end in StartLoadLevel, which checks the
 * scene before IeStarLoadLevel records it and switches.
 */
#include "map/map_controller.hpp"

#include <algorithm>
#include <string>

#include "app_services/audio/audio_controller.hpp"
#include "app_services/scene_loader/scene_loader.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "map/level_switcher.hpp"
#include "map/map_camera_controller.hpp"
#include "map/map_item.hpp"
#include "map/map_progress_controller.hpp"
#include "map/pointer_hits.hpp"
#include "toolkit/extensions.hpp"
#include "toolkit/input/swipe.hpp"
#include "toolkit/saves/prefs_manager.hpp"

namespace Varnok::Map {

namespace {

constexpr float kWayStep = 0.05f;      // seconds per way point of an unlocked level
constexpr float kNextWayStep = 0.1f;   // seconds per way point of the next level
constexpr float kSonarFirst = 0.1f;    // the very first level is next
constexpr float kSonarLater = 0.5f;    // a later level is next

using ClickHandler = engine::Event<engine::Vector3>::Handler;

// An empty result stands for "no line", which Process takes as nothing to play.
std::string PickOne(const std::vector<std::string>& lines) { return Extensions::RandomOne(lines).value_or(""); }

// Pops one way point: a quick swell and back to its resting size.
void PopDot(engine::Transform& dot) {
    // The earlier tween is ended before the scale is read, because the swell is worked out from
    // that scale: a resting 1.0 goes to 1.6 in 0.08 s and back in another 0.08 s.
    engine::Tweens::KillTarget(dot, true);
    const engine::Vector3 rest = dot.localScale();
    engine::Tweens::Scale(dot, rest * 1.6f, 0.08f).SetLoops(2, engine::LoopType::Yoyo);
}

}  // namespace

void MapController::ResetForTests() {
    instance = nullptr;
    OnLoadLevel.Clear();
    OnMapInitCompleted.Clear();
}

void MapController::OnCreate() { instance = this; }

// The event is static and outlives this component, so each subscription here needs its removal in
// OnDeactivate. The removal builds a second handler from the same object and method to match this
// one.
void MapController::OnActivate() {
    Varnok::Swipe::OnMouseClickUpFast += ClickHandler(this, &MapController::Swipe_OnMouseClickUp);
}

void MapController::OnDeactivate() {
    Varnok::Swipe::OnMouseClickUpFast -= ClickHandler(this, &MapController::Swipe_OnMouseClickUp);
}

// Entries are logged before any is erased, so the numbers in the log are positions in the list as
// it was set up. Erasing keeps the order of the rest.
void MapController::DropEmptyEntries() {
    for (std::size_t i = 0; i < list_MapItemsQueue.size(); ++i) {
        if (!list_MapItemsQueue[i]) engine::Log::Error("Map queue entry " + std::to_string(i) + " is empty; it is left out");
    }
    std::erase_if(list_MapItemsQueue, [](const engine::Ref<MapItem>& item) { return !item; });
}

// The order matters. FindNextLevel and ChooseGreeting dereference entries unchecked, so empty ones
// go first; listeners of OnMapInitCompleted expect the level states to be set; and Process reads
// what both have left behind. An empty queue is logged, and the loops then simply find nothing.
void MapController::OnBegin() {
    DropEmptyEntries();
    if (list_MapItemsQueue.empty()) engine::Log::Error(kEmptyQueueError);
    FindNextLevel();
    OnMapInitCompleted.Invoke();
    StartRoutine(Process(), "Process");
    PrefsManager::ClearPrefs();
}

// Finds the first step from a completed level to one that is not, and stops there. With entries 0
// and 1 completed and 2 not, the match comes at i = 1: entry 1 reveals its stars and entry 2
// becomes next. If entry 0 is not completed, it is next and no level is revealed. If all are
// completed, nextLevel stays empty and no sonar plays.
void MapController::FindNextLevel() {
    const std::size_t n = list_MapItemsQueue.size();
    for (std::size_t i = 0; i < n; ++i) {
        MapItem& entry = *list_MapItemsQueue[i];
        if (i == 0 && !entry.isCompleted) {
            MarkNext(entry, kSonarFirst);
            return;
        }
        if (entry.isCompleted && i + 1 < n && !list_MapItemsQueue[i + 1]->isCompleted) {
            entry.SetLastCompleted();
            MarkNext(*list_MapItemsQueue[i + 1], kSonarLater);
            return;
        }
    }
}

void MapController::MarkNext(MapItem& level, float volume) {
    nextLevel = &level;
    sonarVolume = volume;
    // Both calls are needed: the first sets the "Next" look, the second sets isUnlocked, without
    // which a tap is not accepted.
    level.SetMeNext();
    level.SetMeUnlocked();
    if (levelSwitcher) {
        levelSwitcher->SetNewNext(&level);
    } else {
        engine::Log::Error("MapController: no level switcher; the next level will not start by itself");
    }
    Zorv::AudioController::PlaySound("sonarSound", Zorv::StreamGroup::FX, volume, true);
}

// Answers true when no ground level is left uncompleted, so an empty queue or one without ground
// levels also counts as complete.
bool MapController::IsGroundLevelsComplete() const {
    return std::none_of(list_MapItemsQueue.begin(), list_MapItemsQueue.end(), [](const engine::Ref<MapItem>& item) {
        return item && item->levelSpace == GameMap::Side::ground && !item->isCompleted;
    });
}

// Picks the line from the level states: "bm-3" when the first level is next, one of "bm-6" to
// "bm-8" when a later one is, and one of "bm-3" to "bm-5" when the loop reaches an unlocked last
// entry without meeting a next level. Otherwise the result is empty.
std::string MapController::ChooseGreeting() const {
    const std::size_t n = list_MapItemsQueue.size();
    for (std::size_t i = 0; i < n; ++i) {
        const MapItem& entry = *list_MapItemsQueue[i];
        if (list_MapItemsQueue[0]->isNext) return "bm-3";
        if (entry.isNext) return PickOne({"bm-6", "bm-7", "bm-8"});
        if (i + 1 == n && entry.isUnlocked) return PickOne({"bm-3", "bm-4", "bm-5"});
    }
    return {};
}

// Plays the opening in steps: the camera starts at once, the greeting follows after 2.5 s and the
// way points 0.5 s later, at 3.0 s. The waits do not depend on the camera tween or the voice
// having finished.
engine::Routine MapController::Process() {
    if (!IsGroundLevelsComplete()) {
        if (startupGroundCamParams && GameMap::MapCameraController::Instance) {
            GameMap::MapCameraController::Instance->Move(*startupGroundCamParams, false);
        } else {
            engine::Log::Error("MapController: no ground view or map camera to move to");
        }
    }
    co_yield engine::WaitForSeconds{kGreetingDelay};
    greeting = ChooseGreeting();
    if (!greeting.empty()) {
        Zorv::AudioHandlerExtensions::Group(Zorv::Audio::AudioControllerBase::Play(greeting), Zorv::StreamGroup::VOICE)
            .Start();
    }
    co_yield engine::WaitForSeconds{0.5f};
    // Process can be restarted from Tick while an earlier walk is still running, and two walks
    // would pop the same points.
    if (ieWay) StopRoutine(ieWay);
    ieWay = StartRoutine(WayWalk(), "WayWalk");
}

engine::Routine MapController::WayWalk() {
    // A copy: the queue is scene data and stays put, but a level may go with its object.
    const std::vector<engine::Ref<MapItem>> queue = list_MapItemsQueue;
    for (const engine::Ref<MapItem>& level : queue) {
        if (!level || !level->isUnlocked) continue;
        // Six way points take 0.3 s on an ordinary unlocked level and 0.6 s on the next one, which
        // makes the path to it stand out.
        const float step = level->isNext ? kNextWayStep : kWayStep;
        const std::vector<engine::Ref<engine::Transform>> dots = level->list_Way;
        for (const engine::Ref<engine::Transform>& dot : dots) {
            if (dot) PopDot(*dot);
            // The wait also runs for a point that is gone, so the rhythm of the walk stays the
            // same.
            co_yield engine::WaitForSeconds{step};
        }
    }
}

bool MapController::IsPointerOverUIObject() { return Extensions::IsPointerOverUIObject(); }

// Goes through the colliders under the pointer in the order given. A locked level plays its select
// animation but does not end the search, so an unlocked level beneath it can still launch; the
// first unlocked one ends it.
void MapController::Swipe_OnMouseClickUp(engine::Vector3) {
    if (isSelectDone || IsPointerOverUIObject()) return;
    for (engine::Collider2D* hit : GameMap::CollidersUnderPointer()) {
        MapItem* level = hit ? hit->gameObject().GetComponent<MapItem>() : nullptr;
        if (!level) continue;
        level->ClickAnimSelect();
        if (!level->isUnlocked) continue;
        StartLoadLevel(*level);
        return;
    }
}

void MapController::StartLoadLevel(MapItem& level) {
    if (isSelectDone) {
        engine::Log::Info("MapController: a level is already launching; " + level.gameObject().name + " is not");
        return;
    }
    const std::string scene = Zorv::ToString(level.curScene);
    // Checked before the routine starts, so a refused level leaves isSelectDone false and the
    // timer running.
    if (level.curScene == Zorv::Scenes::None || !engine::SceneManager::IsInBuild(scene)) {
        engine::Log::Error("MapController: map level " + level.gameObject().name + " has no scene to launch (\"" +
                           scene + "\")");
        return;
    }
    StartRoutine(IeStarLoadLevel(&level), "IeStarLoadLevel");
}

engine::Routine MapController::IeStarLoadLevel(engine::Ref<MapItem> level) {
    OnLoadLevel.Invoke(*level);
    isSelectDone = true;
    if (levelSwitcher) levelSwitcher->StopTimer();
    co_yield engine::WaitForSeconds{kLaunchDelay};
    // The level is held by a Ref and can be destroyed during the wait, so it is checked again
    // before its scene is read.
    if (!level) co_return;
    // Recorded before the switch, because the stars earned in the new scene are stored under this
    // record.
    MapProgressController::SetScenePlayingNow(level->curScene);
    Zorv::SceneLoader::SwitchToScene(level->curScene, -1.f);
}

// Debug builds only: W unlocks the levels found and replays the opening. Clearing isNext sends
// ChooseGreeting to its last case and makes WayWalk use the short step throughout. nextLevel is
// left as it was, so the play button still launches the same level.
void MapController::Tick() {
    if (!engine::Application::isDebugBuild() || !engine::Input::GetKeyDown(engine::KeyCode::W)) return;
    engine::Log::Info("<color=black>KeyCode.W UNLOCK</color>");
    for (MapItem* level : engine::FindObjectsOfType<MapItem>()) {
        level->SetMeUnlocked();
        level->isUnlocked = true;
        level->isNext = false;
    }
    StopRoutine("Process");
    StartRoutine(Process(), "Process");
}

}  // namespace Varnok::Map
