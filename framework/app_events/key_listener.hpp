#pragma once
// Zorv::KeyListener: raises an event when a watched key goes down. Escape (the phone's back
// button) is watched from the start.
//
//   void OnActivate() override { Zorv::KeyListener::OnKeyPressed += {this, &Menu::OnKey}; }
//   void OnDeactivate() override { Zorv::KeyListener::OnKeyPressed -= {this, &Menu::OnKey}; }
//   Zorv::KeyListener::AddKey(engine::KeyCode::F12, {this, &Tool::Capture});
//
// The agent ticks only while somebody listens (the last removal turns its tick off, the next
// subscription back on). Nothing is raised while a scene transition runs. Keys are raised in the
// order they were added, once per press. Main thread only; the list and the event are process-wide.
#include <list>

#include "engine/input/key_code.hpp"
#include "framework/events/event_accessor.hpp"
#include "framework/events/safe_event.hpp"
#include "framework/services/agent_object.hpp"

namespace Zorv {

class KeyListener : public AgentObject<KeyListener> {
public:
    using Handler = SafeEvent<void(engine::KeyCode)>::Handler;

    static inline SafeEvent<void(engine::KeyCode)> on_key_pressed;
    static inline std::list<engine::KeyCode> keys_to_check{engine::KeyCode::Escape};

    // Subscribes (making and enabling the agent) / unsubscribes (disabling it when nobody is left).
    static void AddOnKeyPressed(const Handler& handler);
    static void RemoveOnKeyPressed(const Handler& handler);
    // The same two as an event.
    static inline const EventAccessor<void(engine::KeyCode)> OnKeyPressed{&KeyListener::AddOnKeyPressed,
                                                                         &KeyListener::RemoveOnKeyPressed};
    // Watches `key` (once however often added) and, with a handler, subscribes it.
    static void AddKey(engine::KeyCode key, const Handler& on_pressed = nullptr);
    static void RemoveKey(engine::KeyCode key);

    // Back to the start: Escape only, no handlers, no agent change.
    static void ResetForTests();

protected:
    void OnCreate() override;
    void Tick() override;
};

}  // namespace Zorv
