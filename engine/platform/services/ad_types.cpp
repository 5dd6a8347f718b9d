/*
 * Maps the ad enums to fixed texts and banner sizes to dp. The switches have no default label, so
 * a compiler that warns about unhandled enumerators can point out a new member. Values outside an
 * enum, such as a cast integer, drop to the code after the switch.
 */
#include "engine/platform/services/ad_types.hpp"

namespace engine {

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Rewarded: return "Rewarded";
    }
    return "Unknown";
}

std::string_view AdPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::TopCenter: return "TopCenter";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomCenter: return "BottomCenter";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        // Shares the final return with non-members, such as 6 cast to the enum.
        case AdPosition::Undefined: break;
    }
    return "Undefined";
}

void BannerSizeDp(BannerSize size, int& widthDp, int& heightDp) {
    switch (size) {
        case BannerSize::LargeBanner: widthDp = 320; heightDp = 100; return;
        case BannerSize::MediumRectangle: widthDp = 300; heightDp = 250; return;
        case BannerSize::Leaderboard: widthDp = 728; heightDp = 90; return;
        // Leaves the switch to share the fallback below, so both outputs are written for any
        // input: a cast 9 gives 320 x 50 just as Banner does.
        case BannerSize::Banner: break;
    }
    widthDp = 320;
    heightDp = 50;
}

std::string_view AdEventKindName(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded: return "Loaded";
        case AdEventKind::FailedToLoad: return "FailedToLoad";
        case AdEventKind::Shown: return "Shown";
        case AdEventKind::FailedToShow: return "FailedToShow";
        case AdEventKind::Hidden: return "Hidden";
        case AdEventKind::Closed: return "Closed";
        case AdEventKind::Completed: return "Completed";
        case AdEventKind::Clicked: return "Clicked";
    }
    return "Unknown";
}

}  // namespace engine
