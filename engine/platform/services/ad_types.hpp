#pragma once
// The vocabulary shared by every ad network behind engine::AdNetwork: ad kinds, banner positions
// and sizes, the settings an app passes at initialisation, and the events a network reports.
// The numeric values of AdType and AdPosition are the ones the game's ad code stores and logs, so
// they must not be renumbered (AdPosition has no member 6).
//
// Units: banner sizes in density-independent points (dp) as the phone's ad services size them;
// AdNetwork turns them into screen pixels.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdType { Banner = 0, Interstitial = 1, Rewarded = 2 };

enum class AdPosition { TopCenter = 0, TopLeft = 1, TopRight = 2, BottomCenter = 3, BottomLeft = 4, BottomRight = 5, Undefined = 7 };

// Standard banner sizes; the numeric value is the "size code" game code reads.
enum class BannerSize { Banner = 1, LargeBanner = 2, MediumRectangle = 3, Leaderboard = 4 };

// "Banner", "Interstitial", "Rewarded" (the texts the game's logs and panels show).
std::string_view AdTypeName(AdType type);
// "TopCenter", ...; "Undefined" for anything that is not a member.
std::string_view AdPositionName(AdPosition position);
// Width and height in dp (Banner is 320 x 50).
void BannerSizeDp(BannerSize size, int& widthDp, int& heightDp);

// Everything an app decides before the first ad is asked for. Defaults are the privacy-safe ones.
struct AdNetworkConfig {
    bool testMode = true;                 // serve test ads only
    bool userConsent = false;             // personalised ads allowed
    bool consumerPrivacyOptOut = true;    // opted out of the sale of data
    bool callbacksOnMainThread = true;    // the stand-in always delivers on the main thread
    bool analyticsCollection = true;
    bool interstitialWhenVideoCostsLess = true;
    bool mutedAds = false;                // ads play without sound
    bool adsOnReturnToApp = false;
    int managerIndex = 0;                 // which of the service's configured managers this is
    bool mediationExtras = true;          // false: the mediation networks' extra settings are cleared
    // Kinds that load and can be shown; the others are never ready until enabled.
    bool bannerEnabled = true;
    bool interstitialEnabled = true;
    bool rewardedEnabled = true;
};

// The service's configuration for this app, as its console holds it, and its service-wide switches.
// Kind bits of allowedTypes: Banner 1, Interstitial 2, Rewarded 4, Native 8.
struct AdServiceSettings {
    int allowedTypes = 15;                       // the ad kinds configured for the app
    std::vector<std::string> managerIds = {"main"};  // index 0 is the main manager
    bool debugMode = false;                      // the service's debug logging
    // What developer tools show about the service (names of the service's own settings).
    std::string shortName = "TestAds";
    std::string version = "1.0.0-test";
    std::string audience = "Children";           // who the app is for, as told to the service
    int bannerRefreshSeconds = 30;               // a shown banner loads a new ad this often
    std::string loadingMode = "Optimal";         // how eagerly the service loads ads
};

// The service's own cross-promotion page (the "last page"): another app of the same developer,
// shown by the service itself, for example when no paid ad is available. Addresses are https.
struct LastPageContent {
    std::string headline;
    std::string adText;
    std::string destinationURL;
    std::string imageURL;
    std::string iconURL;
    bool operator==(const LastPageContent&) const = default;
};

enum class AdInitStatus { Ok, NotSupported, Failed, AlreadyInitialized };

struct AdInitResult {
    AdInitStatus status = AdInitStatus::Ok;
    std::string message;  // full error text when not Ok
    bool ok() const { return status == AdInitStatus::Ok; }
};

enum class AdEventKind {
    Loaded,
    FailedToLoad,  // error holds the reason ("No fill", ...)
    Shown,         // banner: on screen; full-screen: the ad covers the screen
    FailedToShow,  // error holds the reason
    Hidden,        // banners only
    Closed,        // full-screen only: the player closed it
    Completed,     // rewarded only: watched long enough to earn the reward
    Clicked,       // the player pressed the ad itself (not its close button)
};

std::string_view AdEventKindName(AdEventKind kind);

struct AdEvent {
    AdType type = AdType::Banner;
    AdEventKind kind = AdEventKind::Loaded;
    std::string error;      // FailedToLoad and FailedToShow only
    std::uint64_t serial = 0;  // increases by one per event the network queues
};

}  // namespace engine
