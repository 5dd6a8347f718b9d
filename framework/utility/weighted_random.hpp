#pragma once
// Zorv::WeightedRandom: draws an index with a chance proportional to its weight.
//
//   int i = Zorv::WeightedRandom::RandomW({1.f, 1.f, 2.f});          // 2 about half of the time
//   auto lookups = Zorv::WeightedRandom::CalcLookups(weights);         // once, for many draws
//   int j = Zorv::WeightedRandom::PrecalculatedRandomW(lookups);
//
// Lookups are the running shares of the weights (the last one is 1). A draw is a binary search of a
// random value from 0 to 1 (both included). -1 means no draw was possible: no weights, or weights
// whose sum is 0 or less (CalcLookups then gives no lookups). A draw never gives an index past the
// last weight, even where rounding leaves the last lookup a hair under 1.
#include <vector>

namespace Zorv {

class WeightedRandom {
public:
    static std::vector<float> CalcLookups(const std::vector<float>& weights);
    // The index for `needle` among ascending lookups (0 for fewer than two).
    static int binary_search(float needle, const std::vector<float>& lookups);
    static int RandomW(const std::vector<float>& weights);
    static int PrecalculatedRandomW(const std::vector<float>& lookups);
};

}  // namespace Zorv
