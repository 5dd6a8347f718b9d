/*
 * Gives loadables their common life cycle: run once, either in the background or as part of a
 * transition, and be queued directly or on condition of the target scene. The work itself comes
 * from GetInstruction, which the default loader hands out between its two steps. loadPrepared
 * marks a load that has begun and isDone_ one that has ended; together they keep the work from
 * being started twice. For conditional loading the object registers as a scene offer, and TryShow
 * queues it when a matching scene is the target.
 */
#include "framework/scenes/loadable_object.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <regex>

#include "engine/core/time.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/services/routine_handler.hpp"

namespace Zorv {

using SceneManagement::SceneLoaderBase;

namespace {

// Halves go to the even hundredth, then the shortest decimal form without trailing zeros.
std::string Hundredths(double value) {
    // The rounding mode is shared by the whole thread, so it is saved and put back. Example: 0.125
    // becomes 12.5, rounds to the even 12 and gives "0.12".
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    double rounded = std::nearbyint(value * 100.0) / 100.0;
    std::fesetround(mode);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // "3.00" has become "3." by now and ends as "3"; the zeros of "100.00" before the point are
    // kept, because stripping stops at the point.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Not a measure of work done: it runs from 0 towards 1 and starts over about every 3.3 s of engine
// time. At 5 s, 1.5 gives 0.5.
float LoadableObject::LoadableEnumerator::progress() const {
    float t = engine::Time::time() * 0.3f;
    return t - std::floor(t);
}

std::shared_ptr<engine::IEnumerator> LoadableObject::DefaultLoader() {
    // The loader's two steps: prepare and hand over the subclass's routine; after it, done.
    class Loader : public engine::IEnumerator {
    public:
        // The loader holds its owner, so the object lives at least as long as the loader does.
        explicit Loader(std::shared_ptr<LoadableObject> o) : owner(std::move(o)) {}
        bool MoveNext() override {
            if (step == 0) {
                step = 1;
                // Set on the first step, not when the loader is created; from then on
                // GetEnumerator waits instead of starting another load.
                owner->loadPrepared = true;
                owner->isDone_ = false;
                current = owner->GetInstruction();
                return true;
            }
            if (step == 1) {
                step = 2;
                // If loadPrepared was cleared while the work ran, the object is not marked done.
                if (owner->loadPrepared) owner->isDone_ = true;
            }
            return false;
        }
        engine::Yield Current() const override { return current; }
        void Reset() override {}
        std::shared_ptr<LoadableObject> owner;
        engine::Yield current;
        int step = 0;
    };
    return std::make_shared<Loader>(shared_from_this());
}

// If LoadAsync has already begun the work, the transition only waits for its end; otherwise it
// runs the load itself.
std::shared_ptr<engine::IEnumerator> LoadableObject::GetEnumerator() {
    loadMode = modeLoadForNextScene;
    if (!loadPrepared) return DefaultLoader();
    return std::make_shared<WaitUntilDone>(shared_from_this());
}

LoadableObject& LoadableObject::LoadAsync() {
    // Repeated calls do nothing once the load has begun or ended.
    if (isDone_ || loadPrepared) return *this;
    loadMode = modeLoadAsync;
    RoutineHandler::Start(DefaultLoader(), false);
    return *this;
}

LoadableObject& LoadableObject::LoadForNextScene() {
    if (isDone_) {
        SceneLoaderBase::LogMessage("LoadableObject already loaded, but you try call LoadForNextScene().",
                                    true);
        return *this;
    }
    SceneLoaderBase::AddLoadable(shared_from_this());
    return *this;
}

LoadableObject& LoadableObject::LoadOnZeroScene() {
    if (isDone_) {
        SceneLoaderBase::LogMessage("LoadableObject already loaded, but you try call LoadOnZeroScene().",
                                    true);
        return *this;
    }
    // Away from the zero scene the work starts right now, and the queued entry then only waits for
    // it. On the zero scene it is just queued, and the transition runs it.
    if (!loadPrepared && SceneLoaderBase::GetCurrentSceneName() != SceneLoaderBase::zero_scene) LoadAsync();
    SceneLoaderBase::AddLoadable(shared_from_this());
    return *this;
}

// Ties the load to target scenes; an empty list means every scene. If a transition to a matching
// scene is already running, the object joins its queue directly, because waiting for an offer
// would be too late for it. Otherwise it registers as an offer once.
LoadableObject& LoadableObject::SetNecessaryFor(std::vector<std::string> scenes) {
    if (isDone_) return *this;
    auto self = shared_from_this();
    std::shared_ptr<ISceneOffer> asOffer = self;
    bool forRunning = false;
    if (SceneLoaderBase::IsLoadingLevel()) {
        std::string target = SceneLoaderBase::GetTargetSceneName();
        forRunning = scenes.empty() || std::find(scenes.begin(), scenes.end(), target) != scenes.end();
    }
    if (forRunning) {
        SceneLoaderBase::AddLoadable(self);
        if (dependent_scenes) SceneLoaderBase::RemoveOffer(asOffer);
    } else if (!dependent_scenes) {
        // Set first: the offer list keeps only offers that are valid, and validity needs the list.
        dependent_scenes = scenes;
        SceneLoaderBase::AddOffer(asOffer);
    }
    // Replaces the list of an earlier call; an offer that is already registered works with the new
    // scenes without being added again. The move comes last because the code above still needs the
    // list.
    dependent_scenes = std::move(scenes);
    return *this;
}

// Undoes both ways of queueing, the offer and the direct entry. A finished object is left
// untouched.
LoadableObject& LoadableObject::ClearNecessaryAll() {
    if (isDone_) return *this;
    auto self = shared_from_this();
    SceneLoaderBase::RemoveOffer(std::static_pointer_cast<ISceneOffer>(self));
    SceneLoaderBase::RemoveLoadable(std::static_pointer_cast<ILoadable>(self));
    dependent_scenes.reset();
    return *this;
}

// Uses the offer check only as a signal that a transition is coming: it queues the load if the
// target matches and always answers Skipped, so it never takes the place of a real offer.
// Reloading the same scene queues nothing.
OfferReply LoadableObject::TryShow(const std::string& current_scene, const std::string& target_scene) {
    if (current_scene != target_scene && dependent_scenes &&
        (dependent_scenes->empty() || std::find(dependent_scenes->begin(), dependent_scenes->end(),
                                                target_scene) != dependent_scenes->end())) {
        SceneLoaderBase::AddLoadable(shared_from_this());
    }
    return OfferReply::Skipped;
}

bool LoadableObject::IsValidURL() const {
    try {
        // Accepts https alone, in any letter case, with an optional port and path and no white
        // space. The pattern is built once, on the first call; a regex failure counts as not
        // valid.
        static const std::regex https(R"(^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[^\s]*)?$)", std::regex::icase);
        return std::regex_match(identifier_, https);
    } catch (...) {
        return false;
    }
}

std::string LoadableObject::GetProgressBytesString() const {
    // An unknown length gives an empty text, which makes the transition's runner hide its service
    // message.
    if (content_length == 0) return {};
    auto current = static_cast<std::int64_t>(progress() * static_cast<float>(content_length));
    return BytesToString(current, content_length);
}

// The total picks the unit for both numbers, so they can be compared directly: 1572864 of 3145728
// gives e = 2, a scale of 1048576 and the text "1.5/3 Mb". A total of exactly 1024 already counts
// as 1 Kb.
std::string LoadableObject::BytesToString(std::int64_t current, std::int64_t total) {
    // The floor of the base-1024 logarithm, counted exactly (0 for a total below 1024, or of 0).
    int e = 0;
    for (double step = 1024.0; static_cast<double>(total) >= step; step *= 1024.0) ++e;
    double scale = std::pow(1024.0, e);
    const char* unit = e == 1 ? "Kb" : e == 2 ? "Mb" : e == 3 ? "Gb" : "b";
    return Hundredths(static_cast<double>(current) / scale) + "/" +
           Hundredths(static_cast<double>(total) / scale) + " " + unit;
}

}  // namespace Zorv
