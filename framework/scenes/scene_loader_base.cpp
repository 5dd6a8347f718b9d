/*
 * Starts scene transitions and holds the state they share: the running handler, the offer list,
 * the queue of loadables and the event listeners. The SwitchToScene, SwitchViaEmpty and
 * SimulateTransition calls build a handler and pass through ApplyTransition, which stores it as
 * the one in progress until CompleteTransition clears it. In between, a transition can walk the
 * offers with CheckAllOffers, which may leave a redirected target behind, and get a runner for the
 * queued loadables from LoadResourcesAction. The offer list is built from the registered classes
 * on first need, while the class table itself outlives ResetForTests.
 */
#include "framework/scenes/scene_loader_base.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/startup.hpp"
#include "engine/platform/screen.hpp"
#include "engine/routine/waits.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/utils.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/scenes/load_resources.hpp"
#include "framework/scenes/simulation_transition_handler.hpp"
#include "framework/scenes/simulation_transition_offers_handler.hpp"
#include "framework/scenes/transition_handler_main.hpp"
#include "framework/scenes/transition_messages.hpp"
#include "framework/scenes/transition_via_empty.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv::SceneManagement {

namespace {

// Sizes are compared first because std::equal reads as many characters from b as a has, and would
// run past the end of a shorter b. The casts to unsigned char are needed since std::tolower is
// undefined for negative values, which a plain char above 127 can give. Folding goes byte by byte,
// so a letter stored in several bytes must match exactly.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct OfferClass {
    std::string fullName;
    SceneOfferFactory factory;
};

// The offer classes taking part in every run; kept across Worlds, as scene registrations are.
std::vector<OfferClass>& OfferClasses() {
    // A local static is built on the first call, so a class can be registered from another file's
    // static initialiser whatever the order in which those run.
    static std::vector<OfferClass> classes;
    return classes;
}

}  // namespace

// --- starting ---

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        float fade_duration) {
    return ApplyTransition(std::make_shared<TransitionHandlerMain>(target_scene, fade_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene, float fade_duration,
                                                        int scene_load_mode) {
    (void)scene_load_mode;  // the target always replaces the loaded scenes
    return SwitchToScene(target_scene, fade_duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchToScene(const std::string& target_scene,
                                                        TransitionMethod transition_type, float fade_duration,
                                                        int scene_load_mode) {
    (void)scene_load_mode;
    // Default is replaced by the settings' method first, so a None that comes from the settings
    // also leads to the zero duration below. With Tween and 0.5 the fade stays 0.5; with None it
    // becomes 0 whatever was passed.
    if (transition_type == TransitionMethod::Default) {
        transition_type = static_cast<TransitionMethod>(ZorvSettings::settings().transition_method);
    }
    float duration = transition_type == TransitionMethod::None ? 0.f : fade_duration;
    return SwitchToScene(target_scene, duration);
}

SceneLoaderBase::Handler SceneLoaderBase::SwitchViaEmpty(const std::string& target_scene) {
    return ApplyTransition(std::make_shared<TransitionViaEmpty>(target_scene));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(std::function<void()> on_screen_obscured,
                                                             std::function<void()> show_ads,
                                                             float override_duration) {
    return ApplyTransition(std::make_shared<SimulationTransitionHandler>(
        std::move(on_screen_obscured), std::move(show_ads), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::SimulateTransition(const std::string& name,
                                                             std::function<void()> on_screen_obscured,
                                                             float override_duration) {
    return ApplyTransition(std::make_shared<SimulationTransitionOffersHandler>(
        name, std::move(on_screen_obscured), override_duration));
}

SceneLoaderBase::Handler SceneLoaderBase::ApplyTransition(Handler handler) {
    // The running transition wins: the new handler is dropped without being started, and the
    // caller gets the old one. A caller that goes on to configure the result must therefore bear
    // in mind that it may be a transition to another scene.
    if (transition_handler) {
        LogMessage(kBusyError, true);
        return transition_handler;
    }
    // Nothing is running at this point, so the value returned for a null or invalid handler is
    // null. Callers of the starting methods have to check for it.
    if (!handler || !handler->IsValid()) return transition_handler;
    transition_handler = std::move(handler);
    LogMessage("Apply " + transition_handler->ClassName() + ": " + transition_handler->target_scene);
    return transition_handler;
}

// --- queries ---

std::string SceneLoaderBase::GetCurrentSceneName() {
    engine::Scene active = engine::SceneManager::GetActiveScene();
    return active.IsValid() ? active.name() : std::string();
}

bool SceneLoaderBase::IsSceneActive(const std::string& scene_name) {
    engine::Scene active = engine::SceneManager::GetActiveScene();
    std::string activeName = active.IsValid() ? active.name() : std::string();
    if (EqualsIgnoreCase(activeName, scene_name)) return true;
    // The scene at build index 0 also answers to "None", besides its own name. An invalid active
    // scene has the empty name and matches only an empty scene_name.
    if (active.IsValid() && active.buildIndex() == 0) return EqualsIgnoreCase(scene_name, none_scene);
    return false;
}

std::string SceneLoaderBase::GetTargetSceneName() {
    return transition_handler ? transition_handler->target_scene : GetCurrentSceneName();
}

void SceneLoaderBase::SetTargetScene(const std::string& scene) {
    if (!transition_handler) {
        LogMessage("You can set the target scene only when switching the scene transition.", true);
        return;
    }
    // Changes the transition in progress in place, so GetTargetSceneName returns the new name from
    // here on. CheckAllOffers counts on this when it logs where a redirect leads.
    transition_handler->target_scene = scene;
}

std::string SceneLoaderBase::first_scene() {
    return ZorvSettings::settings().first_scene_name;
}

float SceneLoaderBase::transition_duration() {
    return ZorvSettings::settings().transition_duration;
}

// --- events ---

void SceneLoaderBase::AddLoadProgressListener(const ProgressListener& listener) {
    if (listener) OnLoadProgressChange.push_back(listener);
}

// Takes out the first match only: a listener added twice needs two removals. An unknown listener
// is ignored.
void SceneLoaderBase::RemoveLoadProgressListener(const ProgressListener& listener) {
    auto it = std::find(OnLoadProgressChange.begin(), OnLoadProgressChange.end(), listener);
    if (it != OnLoadProgressChange.end()) OnLoadProgressChange.erase(it);
}

void SceneLoaderBase::ScreenObscured() {
    LogMessage("Call Screen Obscured event");
    screenObscured.Invoke();
}

void SceneLoaderBase::ChangeLoadProgress(float percent) {
    if (OnLoadProgressChange.empty()) return;
    // A copy: a listener may remove itself (or others) while being told.
    std::vector<ProgressListener> listeners = OnLoadProgressChange;
    // The try spans the whole loop, so an exception from one listener is logged and ends this
    // round; those after it hear nothing until the next progress value. A listener removed during
    // the round is still in the copy and may be called once more.
    try {
        for (const ProgressListener& listener : listeners) {
            if (listener.TargetAlive()) listener(percent);
        }
    } catch (const std::exception& e) {
        Utils::LogException(e, logTag() + "OnLoadProgressChange Error:");
    }
}

// The pointer is compared before it is used. The log line must come before the handler is cleared,
// because that may drop the last reference and leave `completing` dangling.
void SceneLoaderBase::CompleteTransition(const TransitionHandler* completing) {
    if (!completing || transition_handler.get() != completing) return;
    LogMessage("Complete " + completing->ClassName() + ": " + completing->target_scene);
    transition_handler = nullptr;
}

// Errors are logged regardless of the settings; other messages appear only when scene_loader_debug
// is on.
void SceneLoaderBase::LogMessage(const std::string& msg, bool error) {
    if (error) {
        engine::Log::Error(logTag() + msg);
    } else if (ZorvSettings::settings().scene_loader_debug) {
        engine::Log::Info(logTag() + msg);
    }
}

std::string SceneLoaderBase::logTag() {
    return Utils::isEditor() ? "<color=#00EEED><b>SceneLoader ► </b></color>" : "SceneLoader ► ";
}

std::string SceneLoaderBase::OfferLabel(ISceneOffer& offer) {
    return offer.OfferName() + ":" + offer.OfferScene();
}

// --- start-up ---

void SceneLoaderBase::StaticAwake() {
    AwakeStatic::Done("Zorv::SceneManagement::SceneLoaderBase");
    // When the app starts in some other scene, that scene stays: neither the clear to black nor
    // the switch to the first scene happens.
    if (GetCurrentSceneName() != zero_scene) return;
    engine::Screen::ClearNow(engine::Color(0.f, 0.f, 0.f, 1.f));
    RoutineHandler::Start(engine::WaitForEndOfFrame{}, &SceneLoaderBase::SwithToFirstScene, false, false);
}

void SceneLoaderBase::SwithToFirstScene() {
    SwitchToScene(first_scene(), -1.f);
}

void RegisterSceneStartup() {
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "Zorv::SceneManagement::SceneLoaderBase",
                              [] { SceneLoaderBase::StaticAwake(); });
}

// --- offers ---

void SceneLoaderBase::UnregisterSceneOffer(const std::string& fullName) {
    std::erase_if(OfferClasses(), [&](const OfferClass& known) { return known.fullName == fullName; });
}

// The full name is the key: registering it again swaps the factory but keeps the place in the
// table. A null factory is ignored, so the stored ones can be called without a check. An offer
// list that is already built does not change; the table is read again at the next
// InitializeSceneOffers.
void SceneLoaderBase::RegisterSceneOffer(std::string fullName, SceneOfferFactory factory) {
    if (!factory) return;
    for (OfferClass& known : OfferClasses()) {
        if (known.fullName == fullName) {
            known.factory = factory;
            return;
        }
    }
    OfferClasses().push_back({std::move(fullName), factory});
}

std::shared_ptr<ISceneOffer> SceneLoaderBase::CreateSceneOffer(const std::string& fullName) {
    for (const OfferClass& known : OfferClasses()) {
        const std::string& name = known.fullName;
        // The size test keeps the index below from wrapping under zero, and the dot test accepts
        // whole name parts only. For "Game.RateOffer" (14 characters), "RateOffer" (9) looks at
        // index 4, the dot, and matches; "Offer" (5) looks at index 8, an "e", and does not. The
        // first match in registration order wins, and the new offer is not put into the offer
        // list.
        const bool suffix = name.size() > fullName.size() && name.ends_with(fullName) &&
                            name[name.size() - fullName.size() - 1] == '.';
        if (name == fullName || suffix) return known.factory();
    }
    return nullptr;
}

// The list must already be built, as the optional is used unchecked. Priorities are read only
// while sorting, so a later change counts from the next sort. The sort is stable and
// CheckAllOffers walks from the back, so among equal priorities the offer added last is asked
// first.
void SceneLoaderBase::SortOffers() {
    std::stable_sort(offers_list->begin(), offers_list->end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
}

void SceneLoaderBase::InitializeSceneOffers() {
    // The optional gets its value before any factory runs, so an offer that calls AddOffer while
    // being created finds a list and does not start this method again. Calling this on a built
    // list throws away the offers held in it.
    offers_list.emplace();
    offers_list->reserve(4);
    for (const OfferClass& offerClass : OfferClasses()) {
        // The try stands inside the loop so that one class failing to create its offer does not
        // keep the others out.
        try {
            std::shared_ptr<ISceneOffer> offer = offerClass.factory();
            if (!offer) {
                LogMessage("Offer " + offerClass.fullName + " are not ISceneOffer", true);
                continue;
            }
            if (!offer->IsEmpty()) offers_list->push_back(std::move(offer));
        } catch (const std::exception& e) {
            Utils::LogException(e, logTag() + "create offer");
        }
    }
    if (!offers_list->empty()) SortOffers();
    LogMessage("Initialize Scene Offers count: " + std::to_string(offers_list->size()));
}

void SceneLoaderBase::AddOffer(const std::shared_ptr<ISceneOffer>& offer) {
    if (!offer || offer->IsEmpty()) return;
    // The list is built before the duplicate check, so the registered classes' offers are present
    // even when the first use is an AddOffer. Duplicates are judged by object, not by class: two
    // objects of one class can both stand in the list.
    if (!offers_list) InitializeSceneOffers();
    if (std::find(offers_list->begin(), offers_list->end(), offer) != offers_list->end()) return;
    offers_list->push_back(offer);
    SortOffers();
    LogMessage("Add Scene Offer: " + OfferLabel(*offer));
}

void SceneLoaderBase::RemoveOffer(const std::shared_ptr<ISceneOffer>& offer) {
    RemoveOffer(offer.get());
}

void SceneLoaderBase::RemoveOffer(const ISceneOffer* offer) {
    if (!offer || !offers_list) return;
    auto it = std::find_if(offers_list->begin(), offers_list->end(),
                           [offer](const auto& held) { return held.get() == offer; });
    if (it == offers_list->end()) return;
    // Logged before the erase, since the list may hold the last reference and the offer would then
    // be gone.
    LogMessage("Remove Scene Offer: " + OfferLabel(**it));
    offers_list->erase(it);
}

// An offer's own scene is not recorded as previous, so the name keeps pointing to the scene before
// it. If "Map" was left for an offer's scene "Rate", leaving "Rate" returns false and the previous
// scene stays "Map", as long as that offer is still in the list.
bool SceneLoaderBase::TrySetPreviousSceneName(const std::string& scene) {
    if (offers_list) {
        for (const auto& offer : *offers_list) {
            std::string own = offer->OfferScene();
            if (!own.empty() && own == scene) return false;
        }
    }
    previous_scene = scene;
    return true;
}

OfferReply SceneLoaderBase::CheckAllOffers(std::string current_scene, std::string target_scene) {
    if (!offers_list) InitializeSceneOffers();
    if (offers_list->empty()) {
        LogMessage("Check Scene Offers skipped, offers not found");
        suspended_scene.reset();
        TrySetPreviousSceneName(current_scene);
        LogMessage("All Offers are checked and skipped");
        return OfferReply::Skipped;
    }
    LogMessage("Check Scene Offers found: " + std::to_string(offers_list->size()));
    // Walking down from the end asks the highest priority first and lets the current entry be
    // erased without skipping another: priorities 10, 40, 90 are asked as 90, 40, 10. The index is
    // signed so that the loop can end below zero.
    for (int i = static_cast<int>(offers_list->size()) - 1; i >= 0; --i) {
        // An offer may add or remove offers while asked; re-check the index each round.
        if (i >= static_cast<int>(offers_list->size())) continue;
        // The shared_ptr is copied, not referenced, so the offer stays alive for the log lines
        // below even if it removes itself from the list in TryShow.
        std::shared_ptr<ISceneOffer> offer = (*offers_list)[static_cast<std::size_t>(i)];
        if (!offer->IsValid()) {
            LogMessage("Check Scene Offers removed invalid: " + OfferLabel(*offer));
            offers_list->erase(offers_list->begin() + i);
            continue;
        }
        OfferReply reply = OfferReply::Skipped;
        try {
            reply = offer->TryShow(current_scene, target_scene);
        } catch (const std::exception& e) {
            // An offer that throws counts as having shown nothing; it stays in the list and the
            // next one is asked.
            Utils::LogException(e, logTag() + "offer");
            continue;
        }
        if (reply == OfferReply::ShownNoAds) {
            LogMessage("Scene Offer redirect to " + GetTargetSceneName() + ": " + OfferLabel(*offer));
            // Keeps the target asked for at the start, which the redirect has replaced in the
            // running transition. On the way to "Level" with a redirect to "Rate", the suspended
            // scene is "Level". The other outcomes clear it, because no target was set aside.
            suspended_scene = target_scene;
            TrySetPreviousSceneName(current_scene);
            return OfferReply::ShownNoAds;
        }
        if (reply == OfferReply::ShowWithAds) {
            suspended_scene.reset();
            LogMessage("Scene Offer Shown with Ads: " + OfferLabel(*offer));
            TrySetPreviousSceneName(current_scene);
            return OfferReply::ShowWithAds;
        }
    }
    suspended_scene.reset();
    TrySetPreviousSceneName(current_scene);
    LogMessage("All Offers are checked and skipped");
    return OfferReply::Skipped;
}

// --- loadables ---

void SceneLoaderBase::AddLoadable(const std::shared_ptr<ILoadable>& loadable) {
    if (loadable && !loadable->isDone()) loaddable_list.push_back(loadable);
}

void SceneLoaderBase::RemoveLoadable(const std::shared_ptr<ILoadable>& loadable) {
    // Removal goes by identifier, so other queued loadables with the same identifier are removed
    // and disposed too. One that is already done is left alone; it leaves the queue when
    // IsResourcesAreWaiting clears it.
    if (loadable && !loadable->isDone()) RemoveLoadable(loadable->identifier());
}

void SceneLoaderBase::RemoveLoadable(const std::string& identifier) {
    if (identifier.empty()) return;
    for (auto it = loaddable_list.begin(); it != loaddable_list.end();) {
        if (*it && (*it)->identifier() == identifier) {
            // This reference keeps the loadable alive past the erase, so Dispose runs on an object
            // that has already left the queue. If Dispose throws, the entry is still gone and the
            // loop goes on.
            std::shared_ptr<ILoadable> gone = *it;
            it = loaddable_list.erase(it);
            try {
                gone->Dispose();
            } catch (const std::exception& e) {
                Utils::LogException(e, logTag() + "Loadable");
            }
        } else {
            ++it;
        }
    }
}

// More than a query: when no entry is unfinished it empties the queue. While one is still loading
// the whole list stays, finished entries included.
bool SceneLoaderBase::IsResourcesAreWaiting() {
    for (const auto& loadable : loaddable_list) {
        if (loadable && !loadable->isDone()) return true;
    }
    loaddable_list.clear();
    return false;
}

std::shared_ptr<engine::IEnumerator> SceneLoaderBase::LoadResourcesAction() {
    if (!IsResourcesAreWaiting()) {
        LogMessage("Not found waiting respurces for target scene");
        return nullptr;
    }
    return std::make_shared<LoadResources>();
}

void SceneLoaderBase::ResetForTests() {
    loaddable_list.clear();
    // Dropping the list, rather than emptying it, makes the next use build fresh offers from the
    // registered classes, which are kept.
    offers_list.reset();
    screenObscured.Clear();
    OnLoadProgressChange.clear();
    suspended_scene.reset();
    previous_scene = none_scene;
    transition_handler = nullptr;
}

}  // namespace Zorv::SceneManagement
