#pragma once
// Sorting-layer setters for whole object trees, and a draw of distinct random integers.
//
//   Utils::SetSortingLayer(ship, "Front", 5);           // every sprite under ship, inactive ones too
//   std::vector<int> picks = Utils::GenerateRandom(3, 0, 10);   // 3 distinct values of 0..9
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace Assets::Game::_Vadurev_Oro::Scripts::Tessk {

class Utils {
public:
    static void SetSortingLayer(engine::Transform& body, std::string_view layerName);
    static void SetSortingLayer(engine::Transform& body, std::string_view layerName, int layerNum);
    // `count` distinct integers from min to max - 1, in random order (Floyd's sampling, then a
    // shuffle), drawn from engine::Random. Throws std::out_of_range when count < 0, min >= max or
    // count > max - min.
    static std::vector<int> GenerateRandom(int count, int min, int max);
};

}  // namespace Assets::Game::_Vadurev_Oro::Scripts::Tessk
