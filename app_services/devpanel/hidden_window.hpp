#pragma once
// Zorv::HiddenInformation::HiddenWindow: the developer panel, one full-screen window built from code
// in the panel scene once the access code was accepted. Over three frames it builds a scroll view
// with: an information text (app, engine, framework and ad-service versions, the device, the ad
// service's settings, the rate offer, the scheduled notifications); the control block (utilities:
// "Rate app", "Test Helper", "Unlock progress", "Clear data", "Close"; gameplay: "Enable Music",
// "Debug Ads", "Test Push"; ads: "Interstitial", "Rewarded", "Small Banner", "Ad Bot|Top",
// "Ad Left" / "Ad Center" / "Ad Right", one "Open Debugger i" per configured manager,
// "ValidateAd"); and the ad lines (last ad per kind, its readiness, its state as the network
// reports it). A dark-red "BannerPlace" stands where the banner would be while it is hidden.
//
//   engine::RectTransform& canvas = HiddenInformation::HiddenWindow::CreateCanvas();
//   HiddenInformation::HiddenWindow::Create("MainMenu", canvas);
//
// While the panel is open the interstitial interval is 0; "Close" restores the saved interval,
// restarts it, loads the scene that was left directly and applies that scene's banner rule 1 s of
// game time later. Toggles report changes only. Units: canvas units of the 700 x 700 reference.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app_services/ads/ad_position.hpp"
#include "app_services/devpanel/hidden_information.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/services/ad_network.hpp"
#include "framework/ads/ad_type.hpp"

namespace engine {
class Image;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace Zorv {

class HiddenInformation::HiddenWindow : public CanvasConstructor {
public:
    static constexpr float rightScrollOffset = 25.f;
    static constexpr int kSortOrder = -500;
    static constexpr float kReference = 700.f;
    static constexpr const char* kFrameworkVersion = "7.4.2";

    // Writes the state of one ad kind, as its network reports it, into one line.
    struct AdListener {
        ADS::AdType type = ADS::AdType::Banner;
        engine::Ref<engine::Text> info;
        bool completeCalled = false;

        void OnShown();
        void OnShowFailed(const std::string& error);
        void OnClick();
        void OnCompleted();
        void OnClosed();
    };

    // A new overlay canvas "HiddenInfo" (sort order -500, 700 x 700 reference); its rectangle.
    static engine::RectTransform& CreateCanvas();
    // Builds the panel on `parent`; it is owned by its root object and lives as long as it does.
    static HiddenWindow& Create(const std::string& backToSceneName, engine::RectTransform& parent);
    // The banner's place on the other edge: (is at the bottom now, the mirror position).
    static std::pair<bool, ADS::AdPosition> MirrorOf(ADS::AdPosition position);

    HiddenWindow(const std::string& backToSceneName, engine::RectTransform& parent);
    void OnRootTeardown() override { Unsubscribe(); }

    std::string backToSceneName;
    engine::Ref<engine::RectTransform> mainContentTran;
    engine::Ref<engine::ScrollRect> mainScrollRect;
    float safeAreaTopOffset = 0.f;
    engine::AdNetwork* adManager = nullptr;
    engine::Ref<engine::Toggle> debugToggle;
    engine::Ref<engine::Toggle> bannerDownToggle;
    engine::Ref<engine::Toggle> bannerVisibleToggle;
    engine::Ref<engine::Image> bannerPlace;
    std::array<engine::Ref<engine::Text>, 4> lastAdInfo;
    std::array<engine::Ref<engine::Text>, 4> currentAdInfo;
    std::array<AdListener, 4> adListeners;
    float interstiitalInterval = 0.f;

    // How many of the three build steps ran.
    int builtSteps() const { return builtSteps_; }
    engine::Ref<engine::Text> informationText;

    void CloseWindow();
    void RefreshBannerPlace();
    void UpdateLastInfo(ADS::AdType type);
    void OnRewardedrResult(const std::string& valid);
    void Manager_OnLoadedAd(ADS::AdType type);
    void Manager_OnFailedToLoadAd(ADS::AdType type, const std::string& error);
    void MoveBannerTopBot(engine::Toggle& toggle, bool isBot);
    void OnFullScreenAdClosed();

    // The control handlers, one per control.
    void RateApp();
    void SwitchTestHelper(bool on);
    void UnlockProgress(bool on);
    void ClearData();
    void EnableMusic(bool on);
    void DebugAds(bool on);
    void TestPush();
    void ShowInterstitial();
    void ShowRewarded();
    void SwitchSmallBanner(bool on);
    void PlaceBanner(int column);  // 0 left, 1 centre, 2 right
    void OpenDebugger(int index);
    void ValidateAd();

    // The information text of build step 1 (also for tests).
    static std::string BuildInformation();

private:
    void BuildStep1();
    void BuildStep2();
    void BuildStep3();
    engine::Text& AddInfoLine();
    void OnNetworkEvent(const engine::AdEvent& event);
    void Unsubscribe();
    // The scroll bar shows only while the content is taller than the view.
    void UpdateScrollbar();

    float contentHeight_ = 0.f;
    int builtSteps_ = 0;
    bool subscribed_ = false;
    bool closed_ = false;
    engine::Ref<engine::RectTransform> viewTran_;
    engine::Ref<engine::GameObject> scrollbar_;
    engine::Delegate<void()> refreshHandler_;
    engine::Delegate<void()> fullScreenClosedHandler_;
    engine::Delegate<void(const engine::AdEvent&)> networkHandler_;
};

}  // namespace Zorv
