#pragma once
// Zorv::ADS::AdPosition: where the small banner sits on the screen. Undefined means that no
// position was chosen (there is no member 6). The values are the ad network's own
// (engine::AdPosition), so a position passes to the network unchanged.
//
//   Zorv::AdsManager::ShowSmallBanner(Zorv::ADS::AdPosition::TopRight);
#include <string_view>

#include "engine/platform/services/ad_types.hpp"

namespace Zorv::ADS {

enum class AdPosition : int {
    TopCenter = 0,
    TopLeft = 1,
    TopRight = 2,
    BottomCenter = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Undefined = 7,
};

constexpr engine::AdPosition ToNetwork(AdPosition position) { return static_cast<engine::AdPosition>(position); }
constexpr AdPosition FromNetwork(engine::AdPosition position) { return static_cast<AdPosition>(position); }

// The member's name ("BottomCenter"); "Undefined" for Undefined and for any value that is no member.
inline std::string_view AdPositionName(AdPosition position) { return engine::AdPositionName(ToNetwork(position)); }

}  // namespace Zorv::ADS
