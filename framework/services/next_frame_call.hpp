#pragma once
// Zorv::NextFrameCall: runs posted actions on the main thread at the agent's next per-frame Tick.
// Posting is safe from any thread; the queue's lock is the only lock in the system.
//
//   Zorv::NextFrameCall::Add([] { ShowResult(); });       // from anywhere, any thread
//   Zorv::NextFrameCall::SavePrefs();                       // several in a frame -> one save
//
// A post from the main thread also makes the agent (a component on the service container) when it
// does not exist yet. A post from another thread only enqueues: it touches no engine object, and
// its action runs once the agent exists (the first main-thread post makes it). The main thread is
// the one that initialised the framework library (static initialisation runs there before main).
// From another thread post a plain callable (a lambda or std::function): the queue keeps it as
// is. An engine::Delegate carries an engine weak handle, whose copies are main-thread only.
// A delegate whose engine object was torn down before its turn is skipped silently.
//
// Actions posted before the agent's Tick in a frame run in that frame; later ones, including those
// posted by running actions, run in the next. A failing action is logged (prefix "NextFramecall")
// and the next one runs. Actions compare as engine::Delegate does (AddOneTimeCall relies on it);
// a lambda passed as is gets a fresh identity.
// State: the queue, the running buffer and the pending flag (statics below); the save counter.
#include <atomic>
#include <concepts>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/delegate.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class NextFrameCall : public AgentObject<NextFrameCall> {
public:
    using Action = engine::Delegate<void()>;

    // An empty action logs "NextFrameCall Add empty Action" and is dropped.
    static void Add(const Action& action);
    // A plain callable, safe from any thread; it has an identity of its own (equal to nothing).
    template <class F>
        requires(std::invocable<F&> && !std::is_convertible_v<F, Action>)
    static void Add(F&& function) {
        AddPlain(std::function<void()>(std::forward<F>(function)));
    }
    static void AddPlain(std::function<void()> function);
    // Posts unless an equal action is already waiting.
    static void AddOneTimeCall(const Action& action);
    // Posts the preference store's save once, however often it is asked before the next tick.
    static void SavePrefs();
    static bool Contains(const Action& action);

    // Number of preference saves the queue has run since start-up (for diagnostics and tests).
    static int prefsSaveCount() { return prefsSaves_.load(); }
    static bool IsMainThread();

    void Tick() override;

private:
    static void SavePrefsNow();
    static void EnsureAgentFromMainThread();

    // Held by pointer so that growing the queue off the main thread never copies a Delegate.
    struct Entry {
        Action action;
        std::function<void()> plain;
    };
    static void Post(std::unique_ptr<Entry> entry);
    static bool QueuedLocked(const Action& action);

    struct Queue {
        Queue() {
            queue.reserve(8);
            buffer.reserve(8);
        }
        std::mutex lock;
        std::vector<std::unique_ptr<Entry>> queue;   // posted, not yet taken; guarded by `lock`
        std::vector<std::unique_ptr<Entry>> buffer;  // taken by the running tick; main thread only
    };
    static Queue& State();
    static inline std::atomic<bool> pending_{false};
    static inline std::atomic<int> prefsSaves_{0};
};

}  // namespace Zorv
