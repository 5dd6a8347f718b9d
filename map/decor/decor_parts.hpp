#pragma once
// Finding a decoration's parts: the first descendant (inactive ones included, the object itself
// first) whose name is exactly `name`, or none, logged as an error with the owner's name.
#include <string_view>

#include "engine/core/transform.hpp"

namespace Varnok::Map {

engine::Transform* FindPart(engine::Transform& owner, std::string_view name);

}  // namespace Varnok::Map
