#pragma once
// Extensions: the collection, naming, visibility and pointer helpers the map and the mini-games
// share. Random draws come from engine::Random (an integer draw includes the lower bound and
// excludes the upper one; a float draw includes both).
//
//   auto order = Extensions::Shuffle(points);            // a shuffled copy
//   int level = Extensions::GetNumberFromName("Level (12)");   // 12
//   if (Extensions::IsVisible(rocket.transform())) ...
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"

namespace engine {
class Component;
}

class Extensions {
public:
    // A new list in random order: each index in turn swaps with a random index from itself to the
    // end. The input is left alone.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::vector<T> copy = list;
        const int n = static_cast<int>(copy.size());
        for (int i = 0; i < n; ++i) {
            const int j = engine::Random::Range(i, n);
            std::swap(copy[static_cast<std::size_t>(i)], copy[static_cast<std::size_t>(j)]);
        }
        return copy;
    }

    // An element at a uniformly drawn index; none for an empty sequence.
    template <class T>
    static std::optional<T> RandomOne(const std::vector<T>& sequence) {
        if (sequence.empty()) return std::nullopt;
        return sequence[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sequence.size())))];
    }

    // The integer in the text after the first "(" (the whole name when there is none), every ")"
    // removed; 0 when that text is no integer.
    static int GetNumberFromName(std::string_view name);

    // The position lies strictly inside the main camera's viewport on both axes and in front of
    // it. False without a main camera.
    static bool IsVisible(const engine::Transform& transform);

    // A UI raycast of the current event system at the mouse position hits something.
    static bool IsPointerOverUIObject();

    // A new list of the non-null elements; each null met logs "NULLL".
    template <class P>
    static std::vector<P> ClearNulls(const std::vector<P>& list) {
        std::vector<P> out;
        for (const P& element : list) {
            if (element) {
                out.push_back(element);
            } else {
                engine::Log::Info("NULLL");
            }
        }
        return out;
    }

    // The last element; none for an empty sequence.
    template <class T>
    static std::optional<T> Last(const std::vector<T>& sequence) {
        if (sequence.empty()) return std::nullopt;
        return sequence.back();
    }

    // A random float between min and max, both included (the component is not used).
    static float DoRandomValue(const engine::Component* component, float min, float max);
};
