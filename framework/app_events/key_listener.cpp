/*
 * Polls the watched keys in Tick and raises one shared event with the key that went down. The
 * agent's tick follows both the subscriptions and the key list, so it is turned off when the last
 * handler or the last key is removed.
 */
#include "framework/app_events/key_listener.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv {

void KeyListener::OnCreate() {
    AgentObject<KeyListener>::OnCreate();
    if (!on_key_pressed) SetEnabled(false);
}

void KeyListener::AddOnKeyPressed(const Handler& handler) {
    CheckAgent();
    on_key_pressed += handler;
    // Needed after CheckAgent: an agent made there can find no handler yet in OnCreate and turn
    // itself off.
    if (agent) agent->SetEnabled(true);
}

void KeyListener::RemoveOnKeyPressed(const Handler& handler) {
    on_key_pressed -= handler;
    if (!on_key_pressed && agent) agent->SetEnabled(false);
}

void KeyListener::AddKey(engine::KeyCode key, const Handler& on_pressed) {
    if (keys_to_check.empty() && agent && (on_pressed || on_key_pressed)) agent->SetEnabled(true);
    if (std::find(keys_to_check.begin(), keys_to_check.end(), key) == keys_to_check.end()) keys_to_check.push_back(key);
    // The handler joins the shared event, so it is called for other watched keys too and must
    // check which key it got.
    if (on_pressed) AddOnKeyPressed(on_pressed);
}

void KeyListener::RemoveKey(engine::KeyCode key) {
    keys_to_check.remove(key);
    if (keys_to_check.empty() && agent) agent->SetEnabled(false);
}

void KeyListener::Tick() {
    if (SceneManagement::SceneLoaderBase::IsLoadingLevel()) return;
    for (auto it = keys_to_check.begin(); it != keys_to_check.end();) {
        const engine::KeyCode key = *it;
        ++it;  // a handler may remove the key it was raised for
        if (engine::Input::GetKeyDown(key)) on_key_pressed.Invoke(key);
    }
}

void KeyListener::ResetForTests() {
    on_key_pressed = {};
    keys_to_check = {engine::KeyCode::Escape};
}

}  // namespace Zorv
