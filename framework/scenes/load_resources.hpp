#pragma once
// Zorv::SceneManagement::LoadResources: the runner of the transition service's loadable queue,
// created by SceneLoaderBase::LoadResourcesAction() and run by a transition as a nested routine.
// It works through the unfinished entries in queue order, one at a time, re-reading the queue
// after each (entries queued meanwhile are taken too), and reports a smooth combined progress:
// with n entries the k-th (from 0) covers k/n .. (k+1)/n, and the reported value moves by at most
// the last frame's real duration per step, so it never jumps. Download size texts appear in the
// service message line. Each loadable's routine is stepped by hand with its nested routines, so a
// failure in one is logged (prefix tag + "Loadable") and only drops that routine.
#include <memory>
#include <string>

#include "engine/routine/enumerator.hpp"
#include "engine/routine/routine.hpp"
#include "framework/scenes/loadable.hpp"

namespace Zorv::SceneManagement {

class LoadResources : public engine::IEnumerator, public std::enable_shared_from_this<LoadResources> {
public:
    LoadResources();
    bool MoveNext() override;
    engine::Yield Current() const override { return current_; }
    void Reset() override {}
    void SetCurrent(engine::Yield value) { current_ = std::move(value); }

    void UpdateLoadPercent(float progress);
    void HandleMessage(const std::string& text);

    float load_percent = 0.f;
    std::string loading_message;
    bool service_mes = false;  // this runner shows the service message
    bool continueLoad = true;
    float done_percent = 0.f;

    static engine::Routine HandleLoadable(std::shared_ptr<ILoadable> loadable,
                                          std::shared_ptr<LoadResources> runner);

private:
    engine::Yield current_;
};

}  // namespace Zorv::SceneManagement
