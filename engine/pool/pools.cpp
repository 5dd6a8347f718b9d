/*
 * Keeps a list of copies under each pool name and decides from the objects' own state which of
 * them can be reused. There is no separate free list, so deactivating a copy by any route frees
 * it. Spawn takes the first free copy of the same template and instantiates a new one only when
 * there is none; dead entries are pruned before a list is searched or counted.
 */
#include "engine/pool/pools.hpp"

#include <map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/pool/poolable.hpp"

namespace engine {

namespace {

struct Copy {
    Ref<GameObject> object;
    Ref<GameObject> source;  // the template it was made from
};

// Keyed by pool name. Handles of an earlier World read empty and are dropped on the next use.
std::map<std::string, std::vector<Copy>, std::less<>>& PoolTable() {
    static std::map<std::string, std::vector<Copy>, std::less<>> table;
    return table;
}

bool IsFree(const Copy& copy) {
    GameObject* object = copy.object.get();
    return object && !object->isMarkedForDestroy() && !object->activeSelf();
}

void Prune(std::vector<Copy>& copies) {
    std::erase_if(copies, [](const Copy& c) { return !c.object || c.object->isMarkedForDestroy(); });
}

void RunOnSpawned(GameObject& object) {
    for (Component* c : object.GetComponentsInChildren<Component>(false)) {
        auto* poolable = dynamic_cast<IPoolable*>(c);
        // An earlier OnSpawned may have destroyed this component, so its state is checked right
        // before the call. The cast gives null for components that do not mix in IPoolable.
        if (!poolable || !c->IsAlive() || c->isMarkedForDestroy()) continue;
        // Caught per component, so one that throws a std::exception does not keep the others from
        // hearing the spawn.
        try {
            poolable->OnSpawned();
        } catch (const std::exception& e) {
            Log::Exception(e, "OnSpawned on \"" + object.name + "\": ");
        }
    }
}

}  // namespace

GameObject& Pools::Spawn(std::string_view pool, const GameObject& templateObject, const Vector3& position,
                         const Quaternion& rotation) {
    auto& table = PoolTable();
    auto it = table.find(pool);
    // The map's transparent comparison looks up the string_view directly; a std::string is built
    // only for a new pool.
    if (it == table.end()) it = table.emplace(std::string(pool), std::vector<Copy>{}).first;
    std::vector<Copy>& copies = it->second;
    Prune(copies);
    for (Copy& copy : copies) {
        // Templates are compared by address, since one pool name may hold copies of several.
        if (copy.source.get() != &templateObject || !IsFree(copy)) continue;
        GameObject& object = *copy.object;
        // Placed before activation, so OnActivate already sees the new position.
        object.transform().SetPositionAndRotation(position, rotation);
        object.SetActive(true);
        RunOnSpawned(object);
        return object;
    }
    GameObject& object = Instantiate(templateObject, position, rotation);
    if (!object.activeSelf()) object.SetActive(true);
    // The const_cast only serves to build the handle; the template is compared through it, not
    // changed. The copy is listed before OnSpawned runs, so callbacks that count the pool include
    // it.
    copies.push_back({Ref<GameObject>(&object), Ref<GameObject>(const_cast<GameObject*>(&templateObject))});
    RunOnSpawned(object);
    return object;
}

void Pools::Despawn(GameObject& object) { object.SetActive(false); }

int Pools::CountLive(std::string_view pool) {
    auto& table = PoolTable();
    auto it = table.find(pool);
    if (it == table.end()) return 0;
    Prune(it->second);
    return static_cast<int>(it->second.size());
}

int Pools::CountFree(std::string_view pool) {
    auto& table = PoolTable();
    auto it = table.find(pool);
    if (it == table.end()) return 0;
    Prune(it->second);
    int free = 0;
    for (const Copy& c : it->second) free += IsFree(c) ? 1 : 0;
    return free;
}

}  // namespace engine
