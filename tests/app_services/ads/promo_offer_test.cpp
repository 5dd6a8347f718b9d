// The promo offer base: a promo interstitial from the second manager, only while ordinary
// interstitials are not allowed and only after its scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_services/ads/premium_inter_ad_base_offer.hpp"
#include "tests/app_services/ads/ads_fixture.hpp"

namespace {

using ads_test::AdsTest;
using engine::AdType;
using engine::LogLevel;
using Zorv::AdsManager;
using Zorv::OfferReply;
using Zorv::ADS::Core::AdsInterop;

// The smallest usable offer: it supplies only a scene list and a name, and the base class makes
// all decisions about showing. The list is a public member so that a test can swap it before
// asking the offer.
class HomePromo : public Zorv::ADS::PremiumInterAdBaseOffer {
public:
    Zorv::SceneList ScenesList() override { return scenes; }
    std::string OfferName() const override { return "HomePromo"; }
    Zorv::SceneList scenes = std::vector<std::string>{"Home"};
};

class PromoOfferTest : public AdsTest {
public:
    // A service with two managers and no ad kind enabled: the promo manager exists.
    void CreateWithPromo() {
        // With no ad kind allowed, ordinary interstitials are off, which is the condition for a
        // promo one. Both settings must be in place before CreateManager() runs.
        engine::AdNetwork::ServiceSettings().allowedTypes = 0;
        engine::AdNetwork::ServiceSettings().managerIds = {"main", "promo"};
        AdsManager::CreateManager();
        ASSERT_NE(AdsManager::promo(), nullptr);
        // Gives access to the test controls of the second manager; the result would be null if
        // that manager were of another type.
        promo = dynamic_cast<engine::TestAdNetwork*>(AdsManager::promo());
        // Loading takes time after creation, so the helper waits up to two seconds. An offer tried
        // earlier would be skipped for want of a loaded ad.
        ASSERT_TRUE(h.RunUntil([&] { return promo->IsReady(AdType::Interstitial); }, 2.f));
    }
    // Not owned here, and null until CreateWithPromo() has run.
    engine::TestAdNetwork* promo = nullptr;
};

TEST_F(PromoOfferTest, APromoInterstitialShowsFromTheSecondManagerAndItsCloseReleasesTheFlag) {
    CreateWithPromo();
    int shown = 0, closed = 0;
    // Both handlers refer to the local counters, so they may only be called while this test body
    // is running.
    AdsManager::OnInterstitialShown() += Zorv::SafeEvent<void()>::Handler::Lambda([&] { ++shown; });
    AdsManager::OnInterstitialClosed() += Zorv::SafeEvent<void()>::Handler::Lambda([&] { ++closed; });
    HomePromo offer;
    EXPECT_EQ(offer.priority(), -290);
    EXPECT_FALSE(offer.IsEmpty());
    EXPECT_EQ(offer.TryShow("Home", "Other"), OfferReply::ShowWithAds);
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    EXPECT_TRUE(promo->fullscreenAd().visible);
    // The visible flag is shared by both managers, so only the two separate ad states tell which
    // of them is showing.
    EXPECT_FALSE(network->fullscreenAd().visible);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(h.HasLog(LogLevel::Info, "Ads ► Call Show Promo Interstitial"));
    // A second one while it is up.
    EXPECT_EQ(offer.TryShow("Home", "Other"), OfferReply::Skipped);
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "Show Promo Interstitial failed. Fullscreen Ad already visible"));
    h.Step();
    // The close is pressed on the promo manager, and its event must still arrive through the
    // common OnInterstitialClosed() and clear the shared flag.
    ASSERT_TRUE(promo->PressCloseButton());
    h.Step();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

TEST_F(PromoOfferTest, WhenThePromoOfferSkips) {
    struct Case {
        const char* name;
        const char* leaving;
        bool withPromo;
        bool interstitialsAllowed;
        bool fill;
        const char* log;  // a plain line that says why, or ""
    };
    // Each case changes one condition of a set-up that would show the promo: leaving "Home", with
    // a promo manager, ordinary interstitials off and an ad loaded. A skip can therefore be put
    // down to that one condition.
    for (const Case& c : std::vector<Case>{
             {"not one of its scenes", "Other", true, false, true, ""},
             {"the zero scene", "InitScene", true, false, true, ""},
             {"interstitials are allowed on a phone", "Home", true, true, true, ""},
             {"no promo manager", "Home", false, false, true,
              "Ads ► Show Promo Interstitial failed. Promo Ads Manager bridge not initialized"},
             {"nothing loaded", "Home", true, false, false, ""}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The silent cases check that no line mentions "Promo". Without this, the message from the
        // case without a promo manager would fail the "nothing loaded" case after it.
        h.ClearLogs();
        // Nothing enabled, so ordinary interstitials are not allowed.
        engine::AdNetwork::ServiceSettings().allowedTypes = 0;
        if (c.withPromo) engine::AdNetwork::ServiceSettings().managerIds = {"main", "promo"};
        AdsManager::CreateManager();
        // The promo manager loads from its creation on; its fill is scripted before the load ends.
        if (auto* second = dynamic_cast<engine::TestAdNetwork*>(AdsManager::promo()))
            second->SetFillForTests(AdType::Interstitial, c.fill);
        // Gives the promo manager time to load, so that the cases with fill are not skipped merely
        // because the ad is not ready.
        h.RunFor(0.3f);
        if (c.interstitialsAllowed) {
            // Turns interstitials on after creation, overriding the zero in the settings above.
            AdsInterop::SetSupportedAds(Zorv::ADS::AdTypeFlags::Everything);
            AdsInterop::SetEnabledAds(Zorv::ADS::AdTypeFlags::Interstitial);
            // Confirms that the set-up took effect; otherwise the case could pass without testing
            // its condition.
            ASSERT_TRUE(AdsInterop::AllowAdditionalAd());
        }
        HomePromo offer;
        EXPECT_EQ(offer.TryShow(c.leaving, "Other"), OfferReply::Skipped);
        EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
        // An empty text starts with the terminating zero and counts as false, so each case runs
        // exactly one of these two checks.
        if (*c.log) EXPECT_TRUE(h.HasLog(LogLevel::Info, c.log));
        if (!*c.log) EXPECT_FALSE(h.HasLog(LogLevel::Info, "Promo"));
    }
}

TEST_F(PromoOfferTest, APromoOfferWithoutScenesIsEmptyAndNotKept) {
    // Covers both ways of having no scenes: a default list and one made from an empty vector.
    for (Zorv::SceneList scenes : {Zorv::SceneList{}, Zorv::SceneList{std::vector<std::string>{}}}) {
        auto offer = std::make_shared<HomePromo>();
        offer->scenes = scenes;
        EXPECT_TRUE(offer->IsEmpty());
        Zorv::SceneManagement::SceneLoaderBase::AddOffer(offer);
        // AddOffer() drops an empty offer without an error, so the lookup by type finds nothing.
        // This also means the first pass leaves nothing behind for the second.
        EXPECT_FALSE(Zorv::SceneManagement::SceneLoaderBase::FindOffer<HomePromo>());
    }
}

}  // namespace
