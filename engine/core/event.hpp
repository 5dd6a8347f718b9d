#pragma once
// Event<Args...>: a plain multicast callback list with delegate semantics. Adding twice calls
// twice; Invoke calls a snapshot of the list (handlers added or removed while it runs take effect
// at the next raise); Remove takes the last equal entry. Invoke does not catch: a handler's failure
// ends that raise and reaches the raiser. Handlers whose engine-object target was torn down are
// dropped silently.
#include <algorithm>
#include <vector>

#include "engine/core/delegate.hpp"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    void Remove(const Handler& handler) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (*it == handler) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }
    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Invoke(Args... args) {
        std::erase_if(handlers_, [](const Handler& h) { return !h.TargetAlive(); });
        std::vector<Handler> snapshot = handlers_;
        for (const Handler& handler : snapshot) {
            if (handler.TargetAlive()) handler(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    void Clear() { handlers_.clear(); }
    int Count() const { return static_cast<int>(handlers_.size()); }
    bool Contains(const Handler& handler) const {
        return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
    }
    explicit operator bool() const { return !handlers_.empty(); }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
