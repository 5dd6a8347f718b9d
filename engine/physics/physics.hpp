#pragma once
// Physics: queries of the small 3D module. World units.
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera.ScreenPointToRay(pointer), hit)) hit.collider->gameObject() ...
//
// Ray casts return hits nearest first (then older collider first); OverlapSphere returns the
// colliders that meet the ball, nearest surface first. All take a layer mask (bit 1 <<
// GameObject::layer; all layers by default) and include triggers unless queriesHitTriggers is
// false. The 3D trigger pass runs in the fixed step, installed into the World on first use.
#include <cstdint>
#include <vector>

#include "engine/math/mathf.hpp"
#include "engine/math/vector3.hpp"
#include "engine/render/ray.hpp"

namespace engine {

class Collider3D;
class Transform;

struct RaycastHit {
    Collider3D* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;

    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

class Physics {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The ray's direction need not be unit length; a zero one finds nothing.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        std::uint32_t layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, std::uint32_t layerMask = kAllLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider3D*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = kAllLayers);
};

}  // namespace engine
