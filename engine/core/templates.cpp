/*
 * Maps resource paths to builder callbacks and caches the root each one produces, along with the
 * World it was built in. A load points the world's build target at the template scene while the
 * builder runs, then keeps the result only if it is marked as a template. Bulk loading filters
 * paths by folder and sends each through the same single load.
 */
#include "engine/core/templates.hpp"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

struct Entry {
    TemplateBuilder builder;
    Ref<GameObject> built;
    // Only compared by address: a root built in a different World is not reused, and the builder
    // runs again.
    const World* builtIn = nullptr;
};

std::map<std::string, Entry, std::less<>>& Registry() {
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

bool UnderFolder(std::string_view path, std::string_view folder) {
    if (folder.empty()) return true;
    if (path.size() <= folder.size() || path.substr(0, folder.size()) != folder) return false;
    // The match must end at a path separator: "Effects" accepts "Effects/Star" but not
    // "EffectsOld/Star".
    return folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

void Templates::Register(std::string path, TemplateBuilder builder) {
    Entry& entry = Registry()[std::move(path)];
    entry.builder = std::move(builder);
    // Dropping the cached root makes the next load use the new builder.
    entry.built = nullptr;
}

void Templates::Clear() { Registry().clear(); }

bool Templates::Has(std::string_view path) { return Registry().find(path) != Registry().end(); }

GameObject* Templates::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end() || !it->second.builder) return nullptr;
    Entry& entry = it->second;
    World& world = World::Get();
    if (entry.built && entry.builtIn == &world) return entry.built.get();
    // Saved rather than assumed, because a builder may itself load another template while the
    // target is already redirected.
    int savedTarget = world.buildTarget_;
    world.buildTarget_ = World::kTemplateScene;
    GameObject* root = nullptr;
    {
        World::ActivationBatch batch(world);
        try {
            root = &entry.builder();
        } catch (const std::exception& e) {
            Log::Exception(TypeNameOf(e), std::string(e.what()) + " (while building template \"" + std::string(path) + "\")");
        }
    }
    world.buildTarget_ = savedTarget;
    if (!root) return nullptr;
    if (!root->isTemplate()) {
        Log::Error("Template \"" + std::string(path) + "\": the builder returned an object outside the template");
        return nullptr;
    }
    entry.built = root;
    entry.builtIn = &world;
    return root;
}

std::vector<std::string> Templates::Paths(std::string_view folder) {
    std::vector<std::string> out;
    for (const auto& [path, entry] : Registry()) {
        if (UnderFolder(path, folder)) out.push_back(path);
    }
    return out;
}

std::vector<GameObject*> Templates::LoadAll(std::string_view folder) {
    std::vector<GameObject*> out;
    for (const std::string& path : Paths(folder)) {
        if (GameObject* t = Load(path)) out.push_back(t);
    }
    return out;
}

}  // namespace engine
