#pragma once
// EffectPicks: the random picks the effect launchers share. A pick from a list with no live entry
// logs an error naming the caller and gives null, so the launch chain that asked stops.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"

namespace EffectPicks {

template <class T>
T* RandomLive(const std::vector<engine::Ref<T>>& list, const char* caller) {
    std::vector<T*> live;
    for (const auto& item : list) {
        if (item) live.push_back(item.get());
    }
    if (live.empty()) {
        engine::Log::Error(std::string(caller) + ": nothing to pick from; the chain stops");
        return nullptr;
    }
    return live[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
}

}  // namespace EffectPicks
