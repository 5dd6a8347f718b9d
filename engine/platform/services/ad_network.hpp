#pragma once
// AdNetwork: the narrow interface the game's ad code talks to, standing for one mediation manager
// of the phone's ad service. On the desktop (and in every test) the current network is the
// TestAdNetwork stand-in, which serves labelled test ads; nothing above engine/ can tell.
//
//   engine::AdNetwork& ads = engine::AdNetwork::Current();
//   ads.events().Add(engine::Delegate<void(const engine::AdEvent&)>::Lambda(OnAdEvent));
//   if (ads.Initialize({.userConsent = false}).ok() && ads.IsReady(engine::AdType::Interstitial))
//       ads.Show(engine::AdType::Interstitial);   // Shown, later Closed, arrive through events()
//
// Contract every network keeps: events are delivered on the main thread from the frame loop, never
// from inside the call that caused them, in the order they happened. A kind that is disabled is
// never ready. Show returns false when the ad will not come on screen, and a FailedToShow event
// with the reason follows in that case too, so a caller waiting for events is always released.
//
// Units: banner sizes in screen pixels (lower-left origin), intervals in seconds of real time.
// State: the current and the second network and the service settings (ad_network.cpp), main
// thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/math/vector2.hpp"
#include "engine/platform/services/ad_types.hpp"

namespace engine {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Once per run; a second call answers AlreadyInitialized and changes nothing.
    virtual AdInitResult Initialize(const AdNetworkConfig& config) = 0;
    virtual bool isInitialized() const = 0;
    virtual const AdNetworkConfig& config() const = 0;
    virtual bool isTestMode() const = 0;

    virtual void SetEnabled(AdType type, bool enabled) = 0;
    virtual bool IsEnabled(AdType type) const = 0;
    // Networks load enabled kinds on their own after initialising and after each show; Load asks
    // again at once (for example after a failed load).
    virtual void Load(AdType type) = 0;
    virtual bool IsReady(AdType type) const = 0;
    virtual bool Show(AdType type) = 0;
    virtual bool isFullscreenAdVisible() const = 0;

    virtual void HideBanner() = 0;
    // Hides the banner and drops its loaded ad; the next Show(Banner) loads a new one.
    virtual void DestroyBanner() = 0;
    virtual bool isBannerVisible() const = 0;
    virtual void SetBannerPosition(AdPosition position) = 0;
    virtual AdPosition bannerPosition() const = 0;
    virtual void SetBannerSize(BannerSize size) = 0;
    virtual BannerSize bannerSize() const = 0;
    // Width and height of the banner on this screen, in pixels.
    virtual Vector2 bannerSizePixels() const = 0;

    virtual void SetMuted(bool muted) = 0;
    // The next interstitial is held back for the interval, counted from now.
    virtual void RestartInterstitialInterval() = 0;
    virtual void SetInterstitialIntervalSeconds(float seconds) = 0;
    virtual float interstitialIntervalSeconds() const = 0;
    // Short name of the network that served the last ad of that kind; empty before any.
    virtual std::string LastActiveMediation(AdType type) const = 0;
    // The integration check: one line per finding ("OK" lines included), for developer tools.
    virtual std::vector<std::string> ValidateIntegration() const;
    // "Accepted" or "Denied": the consent the network was initialised with.
    std::string ConsentText() const { return config().userConsent ? "Accepted" : "Denied"; }

    // The last-page content the service shows as its own cross-promotion; the content handed last
    // wins. Empty until the game hands one.
    virtual void SetLastPageContent(const LastPageContent& content) { lastPage_ = content; }
    const std::optional<LastPageContent>& lastPageContent() const { return lastPage_; }

    Event<const AdEvent&>& events() { return events_; }

    // The network game code uses; a TestAdNetwork until SetCurrent installs another.
    static AdNetwork& Current();
    // Starts the service afresh: the given network (null: a fresh TestAdNetwork), no second
    // manager, default service settings.
    static void SetCurrent(std::unique_ptr<AdNetwork> network);
    // The service's configuration and switches (allowed kinds, manager ids, debug mode).
    static AdServiceSettings& ServiceSettings();
    // A second manager of the same service (the promo manager), made uninitialised by the current
    // network on the first call and kept until SetCurrent. Initialise it with managerIndex 1.
    static AdNetwork& Secondary();
    // The second manager, or null while none was made.
    static AdNetwork* FindSecondary();

protected:
    // A fresh, uninitialised manager of the same kind and service.
    virtual std::unique_ptr<AdNetwork> NewManager() const = 0;

    Event<const AdEvent&> events_;
    std::optional<LastPageContent> lastPage_;
};

}  // namespace engine
