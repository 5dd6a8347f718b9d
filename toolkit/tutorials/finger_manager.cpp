/*
 * Hands out pooled fingers, copying the template when none is free, and keeps weak references to
 * tutorials so that they can be stopped together. Init has to come first: without it a request on
 * an empty pool returns null and Add does nothing.
 */
#include "toolkit/tutorials/finger_manager.hpp"

#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "toolkit/tutorials/finger_tutorial.hpp"
#include "toolkit/tutorials/finger_utils.hpp"

using Zorv_Tutorials::Finger;

void FingerManager::Init() {
    engine::GameObject* loaded = engine::Templates::Load(kTemplatePath);
    fingerTemplate_ = loaded;
    allTutorials_.emplace();
    // Stays null when the template or its skeleton is missing; FingerUtils::Init is called either
    // way.
    const engine::SkeletonData* data = nullptr;
    if (loaded) {
        if (auto* skeleton = loaded->GetComponentInChildren<engine::SkeletonAnimation>(true)) {
            data = skeleton->skeletonData().get();
        }
    }
    Zorv_Tutorials::FingerUtils::Init(data);
}

Finger* FingerManager::GetAvaliableFinger() {
    // Dead entries are erased only as far as the first free finger, where the scan returns.
    for (auto it = fingerList_.begin(); it != fingerList_.end();) {
        Finger* finger = it->get();
        if (!finger) {
            it = fingerList_.erase(it);
            continue;
        }
        if (finger->isAvaliable()) {
            finger->Ocupy();
            return finger;
        }
        ++it;
    }
    return CreateNewFinger();
}

Finger* FingerManager::CreateNewFinger() {
    engine::GameObject* original = fingerTemplate_.get();
    if (!original) {
        engine::Log::Error("FingerManager: there is no finger template; call FingerManager.Init() first");
        return nullptr;
    }
    engine::GameObject& copy = engine::Instantiate(*original);
    Finger* finger = copy.GetComponent<Finger>();
    if (!finger) {
        engine::Log::Error("FingerManager: the finger template has no Finger component");
        engine::Destroy(copy);
        return nullptr;
    }
    fingerList_.emplace_back(finger);
    // Release hides the new copy but also marks it free, so Ocupy must follow, or the next request
    // would hand out the same finger.
    finger->Release();
    finger->Ocupy();
    return finger;
}

void FingerManager::Add(const std::shared_ptr<Zorv_Tutorials::FingerTutorial>& tutorial) {
    if (!allTutorials_) return;
    allTutorials_->push_back(tutorial);
}

void FingerManager::KillAll() {
    if (!allTutorials_) return;
    // Stopping may build or register tutorials; walk what was registered when the call began.
    std::vector<std::weak_ptr<Zorv_Tutorials::FingerTutorial>> registered = std::move(*allTutorials_);
    // Emptied before the loop, so a tutorial registered while others stop stays listed for the
    // next KillAll.
    allTutorials_->clear();
    for (const auto& entry : registered) {
        // Tutorials that have already ended fail to lock and are skipped; the lock keeps the
        // others alive through Stop.
        if (auto tutorial = entry.lock()) tutorial->Stop();
    }
}

std::optional<std::size_t> FingerManager::registeredCount() {
    if (!allTutorials_) return std::nullopt;
    return allTutorials_->size();
}

void FingerManager::ResetForTests() {
    fingerTemplate_ = nullptr;
    // Drops the references only; the finger objects are not destroyed here.
    fingerList_.clear();
    allTutorials_.reset();
    Zorv_Tutorials::FingerUtils::ResetForTests();
}
