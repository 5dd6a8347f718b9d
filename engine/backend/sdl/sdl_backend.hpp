#pragma once
// The SDL2 window backend: an accelerated renderer where available, a software one otherwise.
#include <memory>

#include "engine/backend/backend.hpp"

namespace engine {

std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace engine
