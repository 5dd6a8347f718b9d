#include "framework/ads/ad_type_flags.hpp"

namespace Zorv::ADS {

std::string AdTypeFlagsName(AdTypeFlags flags) {
    if (flags == AdTypeFlags::None) return "None";
    if (flags == AdTypeFlags::Everything) return "Everything";
    // A stored set may carry bits no member names (a damaged or newer preference): show the number.
    if ((flags & ~AdTypeFlags::Everything) != AdTypeFlags::None) return std::to_string(static_cast<int>(flags));
    struct Member {
        AdTypeFlags flag;
        const char* name;
    };
    static constexpr Member kMembers[] = {{AdTypeFlags::Small, "Small"},
                                          {AdTypeFlags::Interstitial, "Interstitial"},
                                          {AdTypeFlags::Rewarded, "Rewarded"},
                                          {AdTypeFlags::Native, "Native"}};
    std::string text;
    for (const Member& member : kMembers) {
        if (!HasAny(flags, member.flag)) continue;
        if (!text.empty()) text += ", ";
        text += member.name;
    }
    return text;
}

}  // namespace Zorv::ADS
