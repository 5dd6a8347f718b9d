/*
 * Destroys the whole object that owns the entering collider, not just the collider.
 */
#include "toolkit/object_destroyer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider2d.hpp"

void ObjectDestroyer::OnOverlapBegin(engine::Collider2D& other) { engine::Destroy(other.gameObject()); }
