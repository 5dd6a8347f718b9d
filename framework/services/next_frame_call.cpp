#include "framework/services/next_frame_call.hpp"

#include <iterator>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/utils.hpp"

namespace Zorv {
namespace {
// Dynamic initialisation of this library runs on the main thread, before main.
const std::thread::id kMainThread = std::this_thread::get_id();
}  // namespace

NextFrameCall::Queue& NextFrameCall::State() {
    static Queue state;
    return state;
}

bool NextFrameCall::IsMainThread() { return std::this_thread::get_id() == kMainThread; }

void NextFrameCall::EnsureAgentFromMainThread() {
    // Off the main thread nothing but the queue may be touched; the action waits for the agent.
    if (!IsMainThread() || !engine::World::Current()) return;
    try {
        CheckAgent();
    } catch (const std::exception& e) {
        Utils::LogException(e, "NextFrameCall");
    }
}

bool NextFrameCall::QueuedLocked(const Action& action) {
    for (const auto& entry : State().queue) {
        if (entry->action && entry->action == action) return true;
    }
    return false;
}

void NextFrameCall::Post(std::unique_ptr<Entry> entry) {
    Queue& state = State();
    {
        std::lock_guard guard(state.lock);
        state.queue.push_back(std::move(entry));
        pending_.store(true);
    }
    EnsureAgentFromMainThread();
}

void NextFrameCall::Add(const Action& action) {
    if (!action) {
        engine::Log::Error("NextFrameCall Add empty Action");
        return;
    }
    Post(std::make_unique<Entry>(Entry{action, {}}));
}

void NextFrameCall::AddPlain(std::function<void()> function) {
    if (!function) {
        engine::Log::Error("NextFrameCall Add empty Action");
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->plain = std::move(function);
    Post(std::move(entry));
}

void NextFrameCall::AddOneTimeCall(const Action& action) {
    if (!action) {
        engine::Log::Error("NextFrameCall Add empty Action");
        return;
    }
    Queue& state = State();
    {
        std::lock_guard guard(state.lock);
        if (!QueuedLocked(action)) {
            state.queue.push_back(std::make_unique<Entry>(Entry{action, {}}));
            pending_.store(true);
        }
    }
    // Also when the action was already waiting: the agent that was to run it may be gone.
    EnsureAgentFromMainThread();
}

bool NextFrameCall::Contains(const Action& action) {
    std::lock_guard guard(State().lock);
    return QueuedLocked(action);
}

void NextFrameCall::SavePrefsNow() {
    // Inside a frame: the disk's flush must not hold the frame up.
    engine::Prefs::SaveLater();
    ++prefsSaves_;
}

void NextFrameCall::SavePrefs() { AddOneTimeCall(Action(&NextFrameCall::SavePrefsNow)); }

void NextFrameCall::Tick() {
    if (!pending_.load()) return;
    Queue& state = State();
    {
        std::lock_guard guard(state.lock);
        if (state.queue.empty()) return;
        state.buffer.insert(state.buffer.end(), std::make_move_iterator(state.queue.begin()),
                            std::make_move_iterator(state.queue.end()));
        state.queue.clear();
        pending_.store(false);
    }
    // Running actions may post again; those land in `queue` for the next tick.
    for (std::size_t i = 0; i < state.buffer.size(); ++i) {
        const Entry& entry = *state.buffer[i];
        try {
            if (entry.plain) {
                entry.plain();
            } else if (entry.action.TargetAlive()) {
                entry.action();
            }
        } catch (const std::exception& e) {
            Utils::LogException(e, "NextFramecall");
        } catch (...) {
            engine::Log::Error("NextFramecall: an action failed with a non-standard failure");
        }
    }
    state.buffer.clear();
}

}  // namespace Zorv
