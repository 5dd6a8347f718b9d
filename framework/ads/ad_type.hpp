#pragma once
// Zorv::ADS::AdType: the kinds of ad the game shows, one at a time (a banner, an interstitial
// between scenes, a rewarded video). AdTypeFlags (ad_type_flags.hpp) is the set form used for the
// enabled ad types.
//
//   if (type == Zorv::ADS::AdType::Rewarded) GiveReward();
#include <string_view>

namespace Zorv::ADS {

enum class AdType : int {
    Banner = 0,
    Interstitial = 1,
    Rewarded = 2,
};

// The member's name ("Interstitial"); "" for a value that is not a member.
constexpr std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Rewarded: return "Rewarded";
    }
    return "";
}

}  // namespace Zorv::ADS
