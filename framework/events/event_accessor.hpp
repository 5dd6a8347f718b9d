#pragma once
// Zorv::EventAccessor: an event's add and remove, for events whose subscription does more than
// store the handler (it makes or wakes an agent). It reads like the event itself:
//
//   Zorv::KeyListener::OnKeyPressed += {this, &Menu::OnKey};    // ensures and enables the listener
//   Zorv::KeyListener::OnKeyPressed -= {this, &Menu::OnKey};
#include "engine/core/delegate.hpp"

namespace Zorv {

template <class Signature>
class EventAccessor;

template <class... Args>
class EventAccessor<void(Args...)> {
public:
    using Handler = engine::Delegate<void(Args...)>;
    using Action = void (*)(const Handler&);

    constexpr EventAccessor(Action add, Action remove) : add_(add), remove_(remove) {}

    const EventAccessor& operator+=(const Handler& handler) const {
        add_(handler);
        return *this;
    }
    const EventAccessor& operator-=(const Handler& handler) const {
        remove_(handler);
        return *this;
    }

private:
    Action add_;
    Action remove_;
};

}  // namespace Zorv
