#pragma once
// Zorv::ADS::AdTypeFlags: a set of ad types as bit flags (stored as an int under
// "typesadsavailable", so the values never change).
//
//   using Zorv::ADS::AdTypeFlags;
//   AdTypeFlags allowed = AdTypeFlags::Small | AdTypeFlags::Rewarded;      // 5
//   if (Zorv::ADS::HasAny(allowed, AdTypeFlags::Interstitial)) ...
#include <string>

namespace Zorv::ADS {

enum class AdTypeFlags : int {
    None = 0,
    Small = 1,
    Interstitial = 2,
    Rewarded = 4,
    Native = 8,
    Everything = 15,
};

constexpr AdTypeFlags operator|(AdTypeFlags a, AdTypeFlags b) {
    return static_cast<AdTypeFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr AdTypeFlags operator&(AdTypeFlags a, AdTypeFlags b) {
    return static_cast<AdTypeFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr AdTypeFlags operator~(AdTypeFlags a) { return static_cast<AdTypeFlags>(~static_cast<int>(a)); }
constexpr AdTypeFlags& operator|=(AdTypeFlags& a, AdTypeFlags b) { return a = a | b; }
constexpr AdTypeFlags& operator&=(AdTypeFlags& a, AdTypeFlags b) { return a = a & b; }

// True when `flags` holds at least one type of `types`.
constexpr bool HasAny(AdTypeFlags flags, AdTypeFlags types) { return (flags & types) != AdTypeFlags::None; }

// The members a set holds, joined by ", " ("Small, Rewarded"); "None" for the empty set,
// "Everything" for all four; a set with a bit that is no member reads as its decimal value.
std::string AdTypeFlagsName(AdTypeFlags flags);

}  // namespace Zorv::ADS
