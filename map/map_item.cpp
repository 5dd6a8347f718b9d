/*
 * Keeps one level's state and shows it through child objects found by name. OnCreate collects the
 * stars and way points and restores an earned level from its stored stars; the map controller
 * reads isCompleted afterwards and calls the marking methods. Stars appear by two paths, at once
 * through ShowStarsImmediate or one by one through ShowStarsOpen, and both clamp the count with
 * ClampStars before indexing list_stars.
 */
#include "map/map_item.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/animation/animator.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/routine/waits.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/tween/tweens.hpp"
#include "map/map_progress_controller.hpp"
#include "map/stored_values.hpp"
#include "toolkit/extensions.hpp"
#include "toolkit/motion/transform_extensions.hpp"

namespace Varnok::Map {

namespace {

bool NameHas(const engine::Transform& t, const char* part) { return t.gameObject().name.find(part) != std::string::npos; }

}  // namespace

// Stars must be collected, hidden and sorted before the stored count is applied, since
// SetMeUnlocked switches on the first entries of list_stars.
void MapItem::OnCreate() {
    list_stars.clear();
    list_Way.clear();
    for (engine::Transform* t : transform().Descendants(true)) {
        if (NameHas(*t, "Star (")) {
            list_stars.emplace_back(t);
            t->gameObject().SetActive(false);
        }
    }
    // Sorting by number rather than text puts "Star (2)" before "Star (10)". The stable sort keeps
    // the hierarchy order for equal numbers. Way points are not sorted and keep their order in the
    // hierarchy.
    std::stable_sort(list_stars.begin(), list_stars.end(), [](const auto& a, const auto& b) {
        return Extensions::GetNumberFromName(a->gameObject().name) < Extensions::GetNumberFromName(b->gameObject().name);
    });
    if (StoredStars() != 0) {
        SetMeUnlocked();
        isCompleted = true;
    }
    for (engine::Transform* t : transform().Descendants(true)) {
        if (NameHas(*t, "WayPoint")) list_Way.emplace_back(t);
    }
}

int MapItem::StoredStars() const { return MapProgressController::GetSceneStars(curScene); }

std::string MapItem::StarsShownKey() const { return gameObject().name + kStarsShownSuffix; }

// With three stars in the list, 5 becomes 3 and is logged, 2 stays 2 and -1 becomes 0, so the
// result is a valid loop bound for list_stars.
int MapItem::ClampStars(int stars) const {
    const int available = static_cast<int>(list_stars.size());
    if (stars > available) {
        GameMap::LogStoredValueOnce(StarsShownKey() + "#stars",
                                    "Map level " + gameObject().name + " has " + std::to_string(available) +
                                        " stars to show, not " + std::to_string(stars));
        return available;
    }
    return std::max(stars, 0);
}

// Opens the level without marking it completed. Calling it again is harmless to the state, and a
// level with no stored stars opens with none showing.
void MapItem::SetMeUnlocked() {
    isUnlocked = true;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Unlocked", true);
    SetColor(engine::Color::white());
    ShowStarsImmediate(StoredStars());
}

void MapItem::SetColor(engine::Color color) {
    for (engine::Transform* t : transform().Descendants(true)) {
        if (t->gameObject().name == "MainImg") TransformExtensions::LerpColor(*t, color, 1.f);
    }
}

// Only switches stars on; it does not hide those already showing beyond the count.
void MapItem::ShowStarsImmediate(int stars) {
    const int n = ClampStars(stars);
    for (int i = 0; i < n; ++i) {
        if (list_stars[static_cast<std::size_t>(i)]) list_stars[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
    }
}

void MapItem::SetMeNext() {
    isNext = true;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Next", true);
    for (engine::Transform* t : transform().Descendants(true)) {
        // The light is activated before it plays, because it may be inactive in the scene until
        // its level is next.
        if (t->gameObject().name != "MapTouchLight") continue;
        if (auto* light = t->gameObject().GetComponent<engine::ParticleSystem>()) {
            t->gameObject().SetActive(true);
            light->Play();
        }
    }
    engine::Log::Info(gameObject().name);
}

// Chooses between the animated reveal and a plain one by the stored flag. The flag is written as
// the reveal starts, not when it ends, so later visits take the plain path even if the map is left
// midway.
void MapItem::SetLastCompleted() {
    const int stars = StoredStars();
    const std::string key = StarsShownKey();
    if (GameMap::ReadStoredInt(key).value_or(0) == 1) {
        ShowStarsImmediate(stars);
        return;
    }
    StartRoutine(ShowStarsOpen(stars), "ShowStarsOpen");
    engine::Prefs::SetInt(key, 1);
}

// Shows the stars half a second apart, each turning and shrinking into place over 1 s, so
// neighbours overlap: three stars start at about 0, 0.5 and 1.0 s and the last settles at about
// 2.0 s.
engine::Routine MapItem::ShowStarsOpen(int stars) {
    if (list_stars.empty()) co_return;
    // The stars wait hidden for their turn (an open level shows its stars from its creation on).
    const int n = ClampStars(stars);
    for (int i = 0; i < n; ++i) {
        if (list_stars[static_cast<std::size_t>(i)]) list_stars[static_cast<std::size_t>(i)]->gameObject().SetActive(false);
    }
    co_yield engine::WaitForEndOfFrame{};
    for (int i = 0; i < n; ++i) {
        // Looked up afresh at each turn and tested, as a star can be destroyed during the waits.
        const engine::Ref<engine::Transform> star = list_stars[static_cast<std::size_t>(i)];
        if (star) {
            star->gameObject().SetActive(true);
            // From() makes the given values the start: the star begins at scale 3, turned by 180
            // degrees, and ends at the scale and rotation it had.
            engine::Tweens::Scale(*star, 3.f, 1.f).From().SetEase(engine::Ease::InElastic);
            engine::Tweens::LocalRotate(*star, {0.f, 0.f, 180.f}, 1.f).From();
        }
        co_yield engine::WaitForSeconds{0.5f};
    }
}

void MapItem::ClickAnimSelect() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("select");
}

}  // namespace Varnok::Map
