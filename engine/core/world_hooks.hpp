#pragma once
// Helpers the World's parts share: the order hooks run in, and how a failing hook is logged.
#include <exception>

#include "engine/core/component.hpp"

namespace engine::detail {

// Execution order first, then creation order.
bool ByOrderThenSerial(const Component* a, const Component* b);
void LogHookFailure(const char* hookName, const Component& component, const std::exception& e);

}  // namespace engine::detail
