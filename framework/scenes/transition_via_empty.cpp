/*
 * Splits the transition into two routines with an empty scene between them. PrepareTransition
 * fades the screen, and the fade's callback SceneFaded starts LoadEmptyScene, which swaps the old
 * scene for the empty one and asks the offers. LoadAction supplies the second half, LoadRoutine,
 * which loads the target and completes. Each routine holds a shared pointer to the transition, so
 * it outlives the waits.
 */
#include "framework/scenes/transition_via_empty.hpp"

#include <algorithm>

#include "engine/core/scene_manager.hpp"
#include "engine/routine/waits.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::SceneManagement {

TransitionHandler& TransitionViaEmpty::AllowSceneActivation(bool allow) {
    // There is no operation until LoadRoutine has started the target load; before that the call
    // goes only to the base.
    if (operation) operation->allowSceneActivation = allow;
    return TransitionHandler::AllowSceneActivation(allow);
}

void TransitionViaEmpty::PrepareTransition() {
    SceneLoaderBase::LogMessage("Prepare transition via empty");
    auto self = std::static_pointer_cast<TransitionViaEmpty>(shared_from_this());
    ServiceFade::FadeScreen(
        1.f, fade_in_duration, [self] { self->SceneFaded(); }, fade_color);
}

void TransitionViaEmpty::SceneFaded() {
    if (completed()) return;
    ScreenObscured();
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    // Taken before LoadEmptyScene makes another scene active, because the old scene is later
    // unloaded by this name.
    current_scene = SceneLoaderBase::GetCurrentSceneName();
    // Passing false picks the persistent host: a scene-bound routine would die with the scene it
    // unloads.
    RoutineHandler::Start(LoadEmptyScene(std::static_pointer_cast<TransitionViaEmpty>(shared_from_this())),
                          false);
}

engine::Routine TransitionViaEmpty::LoadEmptyScene(std::shared_ptr<TransitionViaEmpty> self) {
    SceneLoaderBase::LogMessage("Load empty scene");
    engine::Scene empty = engine::SceneManager::CreateScene(SceneLoaderBase::none_scene);
    engine::SceneManager::SetActiveScene(empty);
    engine::AsyncOperationPtr unload = engine::SceneManager::UnloadSceneAsync(self->current_scene);
    while (unload && !unload->isDone()) {
        SceneLoaderBase::ChangeLoadProgress(unload->progress() * 0.5f);
        co_yield nullptr;
    }
    if (self->completed()) co_return;
    // The overlay is lifted only for an ad and only while no loadAction is set; LoadRoutine makes
    // it opaque again.
    if (self->CheckAllOffers(self->current_scene) == OfferReply::ShowWithAds && !self->loadAction) {
        ServiceFade::SetAlpha(0.f);
    }
}

engine::Routine TransitionViaEmpty::LoadAction() {
    return LoadRoutine(std::static_pointer_cast<TransitionViaEmpty>(shared_from_this()));
}

engine::Routine TransitionViaEmpty::LoadRoutine(std::shared_ptr<TransitionViaEmpty> self) {
    ServiceFade::SetAlpha(1.f);
    if (self->handle_loadables) co_yield SceneLoaderBase::LoadResourcesAction();
    self->operation = self->StartTargetLoad();
    if (!self->operation) co_return;
    while (!self->operation->isDone()) {
        // A load progress of 0.4 shows as 0.8; above 0.8 the sum would pass 1, so it is capped.
        SceneLoaderBase::ChangeLoadProgress(std::min(0.6f + self->operation->progress() * 0.5f, 1.f));
        co_yield nullptr;
    }
    SceneLoaderBase::ChangeLoadProgress(1.f);
    // The raw pointer stays valid because `self` lives in this suspended routine.
    co_yield engine::WaitUntil{[raw = self.get()] {
        return raw->allow_done_transition && SceneLoaderBase::IsSceneActive(raw->target_scene);
    }};
    self->Complete();
}

}  // namespace Zorv::SceneManagement
