#include "engine/render/animation/animation_system.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"

namespace engine {
namespace {

struct Entry {
    Component* player;
    AnimationSystem::Step step;
};

struct State {
    World* world = nullptr;
    // Held by the installed system; it expires with that World (a later one may reuse the address).
    std::weak_ptr<int> token;
    std::vector<Entry> entries;
};

State& Get() {
    static State state;
    return state;
}

void EnsureInstalled() {
    State& s = Get();
    World* world = World::Current();
    if (!world || (world == s.world && !s.token.expired())) return;
    // Entries of an earlier World died with it.
    s.entries.clear();
    s.world = world;
    auto token = std::make_shared<int>(0);
    s.token = token;
    world->AddSystem(FramePhase::Tweens, [token] { AnimationSystem::Run(); }, AnimationSystem::kOrder);
}

}  // namespace

void AnimationSystem::Add(Component& player, Step step) {
    EnsureInstalled();
    auto& entries = Get().entries;
    for (const Entry& e : entries)
        if (e.player == &player) return;
    auto at = std::upper_bound(entries.begin(), entries.end(), player.creationSerial(),
                               [](std::uint64_t serial, const Entry& e) { return serial < e.player->creationSerial(); });
    entries.insert(at, Entry{&player, step});
}

void AnimationSystem::Remove(const Component& player) {
    auto& entries = Get().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.player == &player; }),
                  entries.end());
}

void AnimationSystem::Run() {
    // Events may activate, deactivate or destroy players: step a snapshot, checking each is live
    // and still listed.
    std::vector<std::pair<Ref<Component>, Step>> snapshot;
    snapshot.reserve(Get().entries.size());
    for (const Entry& e : Get().entries) snapshot.emplace_back(e.player, e.step);
    for (auto& [ref, step] : snapshot) {
        Component* player = ref.get();
        if (!player || !player->isActiveAndEnabled()) continue;
        const auto& entries = Get().entries;
        if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.player == player; })) continue;
        step(*player);
    }
}

}  // namespace engine
