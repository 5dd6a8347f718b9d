/*
 * Runs the queued loadables one after another for a scene transition and reports their joint
 * progress. MoveNext picks the first unfinished entry and offers a HandleLoadable routine as its
 * current value; when that routine ends, the next MoveNext scans the queue afresh. HandleLoadable
 * steps the loadable's own routine and feeds progress and size texts back to the runner. The queue
 * belongs to SceneLoaderBase and is emptied only at the end, so finished entries still count
 * towards the total.
 */
#include "framework/scenes/load_resources.hpp"

#include <exception>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/routine/waits.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/transition_messages.hpp"

namespace Zorv::SceneManagement {

LoadResources::LoadResources() {
    // Starts with a space because HandleMessage puts it straight after the size text, as in "1.5/3
    // Mb Please wait, ...".
    loading_message = LocalizationManager::GetLanguage() == Languages::Language::Russian
                          ? " Пожалуйста, подождите, скачивается обновление."
                          : " Please wait, the update is downloading.";
    SceneLoaderBase::LogMessage("Load resources for scene count: " +
                                std::to_string(SceneLoaderBase::loadables().size()));
}

bool LoadResources::MoveNext() {
    auto& queue = SceneLoaderBase::loadables();
    if (!continueLoad || queue.empty()) {
        // Hides the message only if this runner put it up, so one shown by other code stays.
        if (service_mes) {
            service_mes = false;
            TransitionMessages::HideServiceMessage();
        }
        queue.clear();
        SceneLoaderBase::LogMessage("Load resources for scene done!");
        return false;
    }
    current_ = nullptr;
    const float count = static_cast<float>(queue.size());
    int position = 0;
    for (const auto& entry : queue) {
        // Stays false if the scan finds no unfinished entry. This call then still returns true
        // with a null current value, and the next call cleans up and ends.
        continueLoad = false;
        if (entry && !entry->isDone()) {
            continueLoad = true;
            // With three entries of which the first is done, position is 1 and the base progress
            // is 1/3.
            done_percent = static_cast<float>(position) / count;
            current_ = HandleLoadable(entry, shared_from_this());
            break;
        }
        ++position;
    }
    return true;
}

// With four entries and the second one half done, the target is 0.25 + 0.5 / 4 = 0.375. The
// divisor of 1 for an empty queue avoids a division by zero.
void LoadResources::UpdateLoadPercent(float progress) {
    const auto& queue = SceneLoaderBase::loadables();
    float count = queue.empty() ? 1.f : static_cast<float>(queue.size());
    float target = done_percent + progress / count;
    load_percent = engine::Mathf::MoveTowards(load_percent, target, engine::Time::unscaledDeltaTime());
    SceneLoaderBase::ChangeLoadProgress(load_percent);
}

void LoadResources::HandleMessage(const std::string& text) {
    if (!text.empty()) {
        service_mes = true;
        TransitionMessages::ShowServiceMessage(text + loading_message);
    } else if (service_mes) {
        service_mes = false;
        TransitionMessages::HideServiceMessage();
    }
}

// Both pointers are taken by value so that the coroutine keeps loadable and runner alive while it
// is suspended.
engine::Routine LoadResources::HandleLoadable(std::shared_ptr<ILoadable> loadable,
                                              std::shared_ptr<LoadResources> runner) {
    SceneLoaderBase::LogMessage("Load resources for scene: " + loadable->identifier());
    std::vector<std::shared_ptr<engine::IEnumerator>> stack;
    stack.reserve(5);
    std::shared_ptr<engine::IEnumerator> root;
    try {
        root = loadable->GetEnumerator();
    } catch (const std::exception& e) {
        Utils::LogException(e, SceneLoaderBase::logTag() + "Loadable");
    }
    // Also reached when GetEnumerator threw. The wait stands outside the handler because C++
    // allows no co_yield inside a catch block, and it lets a frame pass before the runner scans
    // the queue again.
    if (!root) {
        co_yield engine::WaitForEndOfFrame{};
        co_return;
    }
    stack.push_back(std::move(root));
    while (!stack.empty()) {
        // A copy, so the routine stays alive whatever happens to the stack.
        std::shared_ptr<engine::IEnumerator> top = stack.back();
        bool running = false;
        try {
            running = top->MoveNext();
        } catch (const std::exception& e) {
            Utils::LogException(e, SceneLoaderBase::logTag() + "Loadable");
            // Only the failed routine goes; the one that started it is stepped next, as if its
            // child had ended normally.
            stack.pop_back();
            continue;
        } catch (...) {
            SceneLoaderBase::LogMessage("Loadable failed with an unknown failure", true);
            stack.pop_back();
            continue;
        }
        if (!running) {
            stack.pop_back();
            continue;
        }
        runner->UpdateLoadPercent(loadable->progress());
        engine::Yield current = top->Current();
        // A nested routine gets its first step at once, without giving up the frame; its parent
        // continues when it is popped.
        if (const auto* nested = current.As<std::shared_ptr<engine::IEnumerator>>(); nested && *nested) {
            stack.push_back(*nested);
            continue;
        }
        co_yield current;
        // Read after the wait, so the text shows the state at resumption.
        runner->HandleMessage(loadable->GetProgressBytesString());
    }
    co_yield engine::WaitForEndOfFrame{};
}

}  // namespace Zorv::SceneManagement
