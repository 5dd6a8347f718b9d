/*
 * Maps function names to callbacks, so that an animation event can call code by name. Both Bind
 * forms end in one map of event-taking handlers, and binding an empty handler removes the name
 * instead. Fire calls whatever the name finds there, or warns.
 */
#include "engine/render/animation/animation_event_table.hpp"

#include "engine/core/log.hpp"

namespace engine {

void AnimationEventTable::Bind(std::string function, Handler handler) {
    if (!handler) {
        Unbind(function);
        return;
    }
    handlers_[std::move(function)] = std::move(handler);
}

void AnimationEventTable::Bind(std::string function, std::function<void()> handler) {
    // Tested before wrapping: the lambda around an empty function would itself count as bound, and
    // calling it would throw.
    if (!handler) {
        Unbind(function);
        return;
    }
    Bind(std::move(function), Handler([h = std::move(handler)](const AnimationEvent&) { h(); }));
}

void AnimationEventTable::Unbind(std::string_view function) {
    if (auto it = handlers_.find(function); it != handlers_.end()) handlers_.erase(it);
}

bool AnimationEventTable::IsBound(std::string_view function) const { return handlers_.find(function) != handlers_.end(); }

void AnimationEventTable::Fire(const AnimationEvent& event, std::string_view owner) {
    auto it = handlers_.find(event.function);
    if (it == handlers_.end()) {
        if (reported_.insert(event.function).second)
            Log::Warning("Animation event \"" + event.function + "\" on " + std::string(owner) + " has no handler bound");
        return;
    }
    // Copied: the handler may rebind itself.
    Handler handler = it->second;
    handler(event);
}

}  // namespace engine
