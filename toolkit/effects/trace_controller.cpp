/*
 * Flies traces along tweened paths and spawns random ones on a timer. TrailsController copies a
 * template and hands it two random points; that TakeTrace overload ends by shrinking, fading and
 * destroying the trace, while the overload taking transforms leaves it in place.
 */
#include "toolkit/effects/trace_controller.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/routine.hpp"
#include "engine/routine/waits.hpp"
#include "engine/tween/tweens.hpp"
#include "toolkit/effects/effect_picks.hpp"
#include "toolkit/motion/transform_extensions.hpp"

using engine::Vector3;

void TraceController::TakeTrace(const std::vector<engine::Ref<engine::Transform>>& trace, float time) {
    std::vector<Vector3> points;
    points.reserve(trace.size());
    // Null references are skipped, so the path joins the remaining points; only a list with no
    // live point is refused.
    for (const auto& point : trace) {
        if (point) points.push_back(point->position());
    }
    if (points.empty()) {
        engine::Log::Error("TraceController.TakeTrace: the trajectory has no point; " + gameObject().name +
                           " stays where it is");
        return;
    }
    engine::Tweens::Path(transform(), std::move(points), time, engine::PathType::Linear, kTracePathMode, 10);
}

void TraceController::TakeTrace(const std::vector<Vector3>& trace, float time) {
    if (trace.empty()) {
        engine::Log::Error("TraceController.TakeTrace: no point to fly through; " + gameObject().name +
                           " stays where it is");
        return;
    }
    engine::Tweens::Path(transform(), trace, time, engine::PathType::CatmullRom, kTracePathMode, 10)
        .OnComplete([this] {
            engine::Tweens::Scale(transform(), 0.f, kShrinkSeconds);
            TransformExtensions::LerpColor(transform(), 0.f, kFadePerSecond);
            // The delayed destroy matches the shrink time, so the object lasts until the tween is
            // done. A fully opaque sprite has faded after about 1 s, well before that.
            engine::Destroy(gameObject(), kShrinkSeconds);
        });
}

void TrailsController::OnBegin() {
    // The component is passed as a parameter because a coroutine keeps its parameters in its own
    // frame. A captured pointer would live in the temporary lambda, which is gone after this
    // statement while the routine still runs.
    StartRoutine([](TrailsController* self) -> engine::Routine {
        for (;;) {
            co_yield engine::WaitForSeconds{engine::Random::Range(1.f, 2.f)};
            // The result is ignored, so an empty list does not end the loop; the next round tries
            // again.
            self->Spawn();
        }
    }(this), "SpawnTraces");
}

bool TrailsController::Spawn() {
    TraceController* original = EffectPicks::RandomLive(list_TraceController, "TrailsController.Spawn");
    if (!original) return false;
    TraceController& copy = engine::Instantiate(*original);
    if (!copy.gameObject().activeSelf()) copy.gameObject().SetActive(true);
    // The curve has three points in effect: the template's position, where the copy starts, and
    // these two.
    const std::vector<Vector3> points{GenerateRandomPos(), GenerateRandomPos()};
    copy.TakeTrace(points, static_cast<float>(engine::Random::Range(2, 5)));
    return true;
}

Vector3 TrailsController::GenerateRandomPos() {
    const float x = engine::Random::Range(-50.f, 50.f);
    const float y = engine::Random::Range(-25.f, 25.f);
    return {x, y, 0.f};
}
