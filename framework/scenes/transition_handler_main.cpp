/*
 * Replaces the current scene with the target behind a dark screen. PrepareTransition fades out,
 * ChangeScene asks the offers, and LoadRoutine loads resources and then the scene, reporting
 * progress, until the target is current and may be shown.
 */
#include "framework/scenes/transition_handler_main.hpp"

#include <algorithm>
#include <cctype>

#include "engine/routine/waits.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::SceneManagement {

namespace {
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

TransitionHandler& TransitionHandlerMain::AllowSceneActivation(bool allow) {
    // Before the load starts there is no operation, and the stored flag is applied when one is
    // created.
    if (operation) operation->allowSceneActivation = allow;
    return TransitionHandler::AllowSceneActivation(allow);
}

void TransitionHandlerMain::PrepareTransition() {
    SceneLoaderBase::LogMessage("Prepare default transition");
    auto self = std::static_pointer_cast<TransitionHandlerMain>(shared_from_this());
    ServiceFade::FadeScreen(
        1.f, fade_in_duration, [self] { self->ChangeScene(); }, fade_color);
}

void TransitionHandlerMain::ChangeScene() {
    if (completed()) return;
    ScreenObscured();
    CheckAllOffers(SceneLoaderBase::GetCurrentSceneName());
}

bool TransitionHandlerMain::WaitOfActivationTargetScene() const {
    return !(allow_done_transition && SameIgnoringCase(SceneLoaderBase::GetCurrentSceneName(), target_scene));
}

engine::Routine TransitionHandlerMain::LoadAction() {
    return LoadRoutine(std::static_pointer_cast<TransitionHandlerMain>(shared_from_this()));
}

engine::Routine TransitionHandlerMain::LoadRoutine(std::shared_ptr<TransitionHandlerMain> self) {
    if (self->visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    if (self->handle_loadables) co_yield SceneLoaderBase::LoadResourcesAction();
    // Kept in the member so that AllowSceneActivation can release a load already under way.
    self->operation = self->StartTargetLoad();
    if (!self->operation) co_return;  // the dead end: dark screen, service in progress
    while (!self->operation->isDone()) {
        // Progress of 0.5 is reported as 0.55, and anything from 0.95 up is capped at 1.
        SceneLoaderBase::ChangeLoadProgress(std::min(self->operation->progress() + 0.05f, 1.f));
        co_yield nullptr;
    }
    SceneLoaderBase::ChangeLoadProgress(1.f);
    // A finished operation is not enough: the service must also name the target as the current
    // scene, whatever the letter case.
    co_yield engine::WaitUntil{[raw = self.get()] { return !raw->WaitOfActivationTargetScene(); }};
    self->Complete();
}

}  // namespace Zorv::SceneManagement
