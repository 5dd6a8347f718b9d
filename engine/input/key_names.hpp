#pragma once
// Key names as settings and tools write them: the KeyCode member's name ("Escape", "F12", "A",
// "Alpha1"), matched ignoring case. "None" is the no-key value.
#include <optional>
#include <string_view>

#include "engine/input/key_code.hpp"

namespace engine {

std::string_view KeyCodeName(KeyCode key);
// Nullopt for a text that names no key.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace engine
