/*
 * Configures the tween library once at start-up and ties it to the game's pause event. OnPause
 * keeps the paused tweens in a static optional, which is filled on a pause and emptied on the
 * resume.
 */
#include "app_services/startup/tween_defaults_init.hpp"

#include "engine/tween/tweens.hpp"
#include "framework/app_events/pause_manager.hpp"
#include "framework/base/awake_static.hpp"

namespace Zorv {

void TweenDefaultsInit::InitDefault() {
    AwakeStatic::Done("Zorv::TweenDefaultsInit");
    engine::TweenSettings settings;
    settings.recycleTweens = false;
    settings.safeMode = true;
    settings.verboseLogs = true;
    settings.tweenCapacity = 200;
    settings.sequenceCapacity = 10;
    engine::Tweens::Init(settings);
    PauseManager::OnPause += &TweenDefaultsInit::OnPause;
}

void TweenDefaultsInit::OnPause(bool paused) {
    if (paused) {
        paused_tweens = engine::Tweens::PauseAll();
        return;
    }
    // A resume with no remembered pause changes nothing.
    if (!paused_tweens) return;
    for (engine::Tween& tween : *paused_tweens) tween.Play();
    // Clearing the list keeps a repeated resume from playing the same tweens again.
    paused_tweens.reset();
}

}  // namespace Zorv
