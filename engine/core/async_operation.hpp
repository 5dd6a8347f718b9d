#pragma once
// An operation that completes over several frames (a scene load or unload, a web request). Routines
// can yield it and resume once it is done. The runtime that owns the work advances it; callers only
// read it and may hold activation back (scene loads stop at progress 0.9 until allowed).
#include <memory>
#include <string>

#include "engine/core/event.hpp"

namespace engine {

class AsyncOperation {
public:
    explicit AsyncOperation(std::string id = {});

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // A stable text that names the operation (e.g. "load:MainMenu#3").
    const std::string& id() const { return id_; }

    bool allowSceneActivation = true;
    int priority = 0;
    // Raised once, when the operation completes (in the frame's scene-load step for scenes).
    Event<AsyncOperation&> completed;

    // --- owner side ---
    void SetProgress(float progress) { progress_ = progress; }
    void Complete();

private:
    std::string id_;
    float progress_ = 0.f;
    bool done_ = false;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
