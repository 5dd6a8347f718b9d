/*
 * Stamps a sorting layer, and optionally an order, on the sprite renderers under a transform, and
 * draws distinct random integers without ever retrying a duplicate.
 */
#include "toolkit/tessk_utils.hpp"

#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Assets::Game::_Vadurev_Oro::Scripts::Tessk {

void Utils::SetSortingLayer(engine::Transform& body, std::string_view layerName) {
    for (engine::SpriteRenderer* sprite : body.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetSortingLayerName(layerName);
    }
}

void Utils::SetSortingLayer(engine::Transform& body, std::string_view layerName, int layerNum) {
    for (engine::SpriteRenderer* sprite : body.gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
        sprite->SetSortingLayerName(layerName);
        sprite->sortingOrder = layerNum;
    }
}

std::vector<int> Utils::GenerateRandom(int count, int min, int max) {
    // Widened before subtracting, because max - min can overflow int: -2000000000 to 2000000000
    // spans 4000000000.
    const long long span = static_cast<long long>(max) - min;
    if (count < 0 || min >= max || count > span) {
        throw std::out_of_range("Range " + std::to_string(min) + " to " + std::to_string(max) + " (" +
                                std::to_string(span) + " values), or count " + std::to_string(count) + " is illegal");
    }
    std::set<int> chosen;
    // Each pass lets one more value into the draw. A duplicate is replaced by top, which cannot be
    // in the set yet because earlier passes stopped below it. For (3, 0, 10) top runs 7, 8, 9;
    // drawing 4 and then 4 again stores 4 and 8.
    for (int top = max - count; top < max; ++top) {
        // Uniform from min to top, top included.
        const int r = engine::Random::Range(min, top + 1);
        if (!chosen.insert(r).second) chosen.insert(top);
    }
    // The set iterates in ascending order, so the shuffle below is what makes the order random.
    std::vector<int> out(chosen.begin(), chosen.end());
    for (int i = static_cast<int>(out.size()) - 1; i >= 1; --i) {
        const int k = engine::Random::Range(0, i + 1);
        std::swap(out[static_cast<std::size_t>(i)], out[static_cast<std::size_t>(k)]);
    }
    return out;
}

}  // namespace Assets::Game::_Vadurev_Oro::Scripts::Tessk
