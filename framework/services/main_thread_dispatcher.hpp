#pragma once
// Zorv::MainThreadDispatcher: a named entry point to Zorv::NextFrameCall for code that hands work
// from another thread to the main thread. Enqueue is NextFrameCall::Add.
#include <utility>

#include "framework/services/next_frame_call.hpp"

namespace Zorv {

class MainThreadDispatcher {
public:
    MainThreadDispatcher() = delete;

    static void Enqueue(const NextFrameCall::Action& action) { NextFrameCall::Add(action); }
    template <class F>
        requires(std::invocable<F&> && !std::is_convertible_v<F, NextFrameCall::Action>)
    static void Enqueue(F&& function) {
        NextFrameCall::Add(std::forward<F>(function));
    }
};

}  // namespace Zorv
