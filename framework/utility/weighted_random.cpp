/*
 * Draws a weighted index in two steps: weights become running shares, then a random number is
 * searched among them. Weights 1, 1, 2 give 0.25, 0.5, 1, so a draw of 0.6 lands on index 2.
 */
#include "framework/utility/weighted_random.hpp"

#include <algorithm>

#include "engine/core/random.hpp"

namespace Zorv {

std::vector<float> WeightedRandom::CalcLookups(const std::vector<float>& weights) {
    float sum = 0.f;
    for (float w : weights) sum += w;
    std::vector<float> lookups;
    // Written as a negation so that a NaN sum is refused as well; it also guards the division
    // below.
    if (!(sum > 0.f)) return lookups;
    lookups.reserve(weights.size());
    float running = 0.f;
    for (float w : weights) {
        running = w / sum + running;
        lookups.push_back(running);
    }
    return lookups;
}

// Finds a lookup that is not below the needle while the one before it is, or one equal to the
// needle. The result is the list's size when the needle exceeds the last lookup, which the caller
// must clamp.
int WeightedRandom::binary_search(float needle, const std::vector<float>& lookups) {
    const int n = static_cast<int>(lookups.size());
    if (n < 2) return 0;
    int lo = 0;
    int hi = n - 1;
    int mid = 0;
    while (lo < hi) {
        mid = (lo + hi) / 2;
        const float value = lookups[static_cast<std::size_t>(mid)];
        if (value < needle) {
            lo = mid + 1;
        } else if (value > needle) {
            // This steps past mid though mid may be the answer; the exits below make up for it.
            // With 0.25, 0.5, 1 and needle 0.3, hi drops to 0, and as 0.25 is below 0.3 the result
            // is 1.
            hi = mid - 1;
        } else {
            return mid;
        }
    }
    if (lo == hi) return lookups[static_cast<std::size_t>(lo)] < needle ? lo + 1 : lo;
    return mid;
}

int WeightedRandom::PrecalculatedRandomW(const std::vector<float>& lookups) {
    if (lookups.empty()) return -1;
    const int index = binary_search(engine::Random::Range(0.f, 1.f), lookups);
    return std::min(index, static_cast<int>(lookups.size()) - 1);
}

int WeightedRandom::RandomW(const std::vector<float>& weights) { return PrecalculatedRandomW(CalcLookups(weights)); }

}  // namespace Zorv
