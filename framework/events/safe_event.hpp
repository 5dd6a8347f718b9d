#pragma once
// Zorv::SafeEvent<void(Args...)>: the framework's multicast event.
//   - A handler is held once however often it is added (identity as engine::Delegate: same target
//     and member function, same free function, or the same lambda key), in order of first addition.
//   - Invoke calls every handler; one that throws is logged (Zorv::Utils::LogException, prefix
//     "SafeEvent") and removed, and the failure never reaches the raiser. A handler whose engine
//     object was torn down is logged once and removed.
//   - InvokeAndClear raises once and leaves the event empty; handlers added meanwhile stay for the
//     next raise.
//
//   static inline Zorv::SafeEvent<void(bool)> OnPause;       // in the raising class
//   OnPause += {this, &Listener::HandlePause};                // subscribe (a bound member)
//   OnPause -= {this, &Listener::HandlePause};                // a fresh wrapper removes it
//   if (OnPause) OnPause.Invoke(true);
//
// The event lives in a static field of the raising class as a value, not a pointer: an event that
// nobody subscribed to is simply empty, so "adding a null handler to a null event" leaves an empty
// event and the truth test still reads false. Handlers are held strongly (plain functions and
// lambdas), except that handlers bound to engine objects die with them, as Delegate does.
//
// Walks are safe against changes made by the handlers they call: a handler removed by an earlier
// one during the same walk is not called, every handler still registered after the current one
// is, and handlers appended during the walk are reached in it (Invoke) or kept for the next raise
// (InvokeAndClear). Main thread only.
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/log.hpp"
#include "framework/base/utils.hpp"

namespace Zorv {

template <class Signature>
class SafeEvent;

template <class... Args>
class SafeEvent<void(Args...)> {
public:
    using Handler = engine::Delegate<void(Args...)>;

    SafeEvent() = default;
    // A copy holds the same handlers; walks in progress stay with the original.
    SafeEvent(const SafeEvent& other) : nodes_(other.nodes_), nextSerial_(other.nextSerial_) {}
    SafeEvent& operator=(const SafeEvent& other) {
        nodes_ = other.nodes_;
        nextSerial_ = other.nextSerial_;
        return *this;
    }

    // An empty handler is ignored; an equal one already held is not added again.
    SafeEvent& operator+=(const Handler& handler) {
        if (!handler) return *this;
        for (const Node& node : nodes_) {
            if (node.handler == handler) return *this;
        }
        nodes_.push_back({handler, nextSerial_++});
        return *this;
    }
    // Removes the first held handler equal to this one; nothing when none is.
    SafeEvent& operator-=(const Handler& handler) {
        RemoveFirstEqual(nodes_, handler);
        // A handler removed while InvokeAndClear walks the detached list is not called either.
        for (Walk* walk = detachedWalks_; walk; walk = walk->outer) RemoveFirstEqual(*walk->nodes, handler);
        return *this;
    }

    void Invoke(Args... args) {
        std::uint64_t lastCalled = 0;
        while (true) {
            std::size_t at = NextAfter(nodes_, lastCalled);
            if (at == nodes_.size()) break;
            lastCalled = nodes_[at].serial;
            Handler handler = nodes_[at].handler;  // the call may change the list under us
            if (!CallSafely(handler, args...)) RemoveSerial(nodes_, lastCalled);
        }
    }

    void InvokeAndClear(Args... args) {
        if (nodes_.empty()) return;
        std::vector<Node> detached = std::move(nodes_);
        nodes_.clear();
        Walk walk{&detached, detachedWalks_};
        detachedWalks_ = &walk;
        std::uint64_t lastCalled = 0;
        while (true) {
            std::size_t at = NextAfter(detached, lastCalled);
            if (at == detached.size()) break;
            lastCalled = detached[at].serial;
            Handler handler = detached[at].handler;
            CallSafely(handler, args...);  // the detached list is dropped whole at the end
        }
        detachedWalks_ = walk.outer;
    }

    void Clear() { nodes_.clear(); }
    int Count() const { return static_cast<int>(nodes_.size()); }
    explicit operator bool() const { return !nodes_.empty(); }

private:
    struct Node {
        Handler handler;
        std::uint64_t serial;  // order of addition; a walk resumes after the last serial it called
    };
    struct Walk {
        std::vector<Node>* nodes;
        Walk* outer;
    };

    static std::size_t NextAfter(const std::vector<Node>& nodes, std::uint64_t serial) {
        std::size_t i = 0;
        while (i < nodes.size() && nodes[i].serial <= serial) ++i;
        return i;
    }
    static void RemoveSerial(std::vector<Node>& nodes, std::uint64_t serial) {
        for (auto it = nodes.begin(); it != nodes.end(); ++it) {
            if (it->serial == serial) {
                nodes.erase(it);
                return;
            }
        }
    }
    static void RemoveFirstEqual(std::vector<Node>& nodes, const Handler& handler) {
        for (auto it = nodes.begin(); it != nodes.end(); ++it) {
            if (it->handler == handler) {
                nodes.erase(it);
                return;
            }
        }
    }

    // False when the handler must go: it threw, or its engine object is gone.
    static bool CallSafely(const Handler& handler, Args&... args) {
        if (!handler.TargetAlive()) {
            engine::Log::Warning("SafeEvent: a handler's object was destroyed; the handler is removed");
            return false;
        }
        try {
            handler(args...);
            return true;
        } catch (const std::exception& e) {
            Utils::LogException(e, "SafeEvent");
        } catch (...) {
            engine::Log::Info("SafeEvent: a handler failed with a non-standard failure: unknown failure");
        }
        return false;
    }

    std::vector<Node> nodes_;
    std::uint64_t nextSerial_ = 1;
    Walk* detachedWalks_ = nullptr;
};

}  // namespace Zorv
