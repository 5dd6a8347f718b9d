#pragma once
// FingerManager: the pool of finger objects and the registry of the scene's finger tutorials.
//
//   FingerManager::Init();                       // once per scene, before any tutorial is built
//   auto tutorial = Zorv_Tutorials::FingerTutorial::Create(std::make_shared<Tap>(point, false));
//   tutorial->Play();
//   FingerManager::KillAll();                    // takes every hand of the scene off the screen
//
// Init loads the finger template ("FingerTutorial/Templates/FingerTemplate"), reads the clip
// lengths from its skeleton and starts a new, empty registry; it does not empty the pool. The pool
// lives for the whole run: fingers of a closed scene are dropped lazily, on the next request.
//
// Static state (main thread only): the template, the pool and the registry; ResetForTests clears
// them and the clip lengths.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "toolkit/tutorials/finger.hpp"

namespace Zorv_Tutorials {
class FingerTutorial;
}

class FingerManager {
public:
    static constexpr const char* kTemplatePath = "FingerTutorial/Templates/FingerTemplate";

    static void Init();
    // The first live free finger of the pool (occupied now), or a new one. Before Init there is no
    // template: logged, and no finger.
    static Zorv_Tutorials::Finger* GetAvaliableFinger();
    static void Add(const std::shared_ptr<Zorv_Tutorials::FingerTutorial>& tutorial);
    // Stops every tutorial registered since the last Init, in order, then empties the registry.
    static void KillAll();

    static engine::GameObject* fingerTemplate() { return fingerTemplate_.get(); }
    static const std::vector<engine::Ref<Zorv_Tutorials::Finger>>& fingerList() { return fingerList_; }
    // The registry's size; none before the first Init.
    static std::optional<std::size_t> registeredCount();

    static void ResetForTests();

private:
    static Zorv_Tutorials::Finger* CreateNewFinger();

    static inline engine::Ref<engine::GameObject> fingerTemplate_;
    static inline std::vector<engine::Ref<Zorv_Tutorials::Finger>> fingerList_;
    static inline std::optional<std::vector<std::weak_ptr<Zorv_Tutorials::FingerTutorial>>> allTutorials_;
};
