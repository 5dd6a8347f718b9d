#pragma once
// Pools: named object pools. Spawn hands out a copy of a template object, reusing a free copy made
// earlier for the same pool and template when there is one:
//
//   GameObject& star = Pools::Spawn("Stars", *starTemplate, hitPoint, Quaternion::identity());
//   ...
//   Pools::Despawn(star);   // or the star's own code calls SetActive(false)
//
// A copy is free when it is alive and inactive (deactivated by Despawn or by its own code); copies
// that were destroyed are dropped from the pool. A reused copy is placed at the position and
// rotation (world units) and re-activated, so OnActivate runs and OnBegin does not; then OnSpawned
// runs on every IPoolable component of its tree. Nothing else is reset. Copies are ordinary scene
// objects: they go with their scene like any other. Main thread only.
#include <string>
#include <string_view>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class GameObject;

class Pools {
public:
    static GameObject& Spawn(std::string_view pool, const GameObject& templateObject, const Vector3& position,
                             const Quaternion& rotation = Quaternion::identity());
    // Deactivates the copy, which makes it free for the next Spawn of its pool.
    static void Despawn(GameObject& object);
    // Live copies the pool holds (active and free), all templates together.
    static int CountLive(std::string_view pool);
    static int CountFree(std::string_view pool);
};

}  // namespace engine
