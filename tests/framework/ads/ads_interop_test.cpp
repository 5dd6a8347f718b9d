// Zorv::ADS::Core::AdsInterop: the enabled set read from and written to the preferences, and the
// three state events (enabled set, mute, full-screen visibility).
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ad_type.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/services/next_frame_call.hpp"

namespace {

using Zorv::ADS::AdTypeFlags;
using Zorv::ADS::Core::AdsInterop;
using Zorv::NextFrameCall;
using engine::Prefs;

constexpr const char* kEnabledKey = "typesadsavailable";
constexpr const char* kLegacyKey = "AdmobDisabled";

class AdsInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdsInterop::ResetForTests();
        h.Start();
        // Saves are counted from here: a queue left over from an earlier World in this process runs
        // its leftovers now, not inside a test.
        NextFrameCall::Add([] {});
        h.Step();
        savesBefore = NextFrameCall::prefsSaveCount();
    }
    void TearDown() override { AdsInterop::ResetForTests(); }

    // Subscribes recorders to all three events (this is also the class's first use).
    void Record() {
        AdsInterop::OnEnabledAdsChanged() += engine::Delegate<void(AdTypeFlags)>::Lambda(
            [this](AdTypeFlags v) { enabledEvents.push_back(v); });
        AdsInterop::OnMuteSoundsChanged() +=
            engine::Delegate<void(bool)>::Lambda([this](bool v) { muteEvents.push_back(v); });
        AdsInterop::OnFullscreenAdVisibilityChanged() +=
            engine::Delegate<void(bool)>::Lambda([this](bool v) { visibleEvents.push_back(v); });
    }

    engine::testing::Harness h;
    std::vector<AdTypeFlags> enabledEvents;
    std::vector<bool> muteEvents;
    std::vector<bool> visibleEvents;
    int savesBefore = 0;
};

TEST(AdTypes, NamesAndValues) {
    EXPECT_EQ(static_cast<int>(Zorv::ADS::AdType::Rewarded), 2);
    EXPECT_EQ(Zorv::ADS::AdTypeName(Zorv::ADS::AdType::Interstitial), "Interstitial");
    EXPECT_EQ(Zorv::ADS::AdTypeFlagsName(AdTypeFlags::Small | AdTypeFlags::Rewarded), "Small, Rewarded");
    EXPECT_EQ(Zorv::ADS::AdTypeFlagsName(AdTypeFlags::None), "None");
    EXPECT_EQ(Zorv::ADS::AdTypeFlagsName(AdTypeFlags::Everything), "Everything");
    EXPECT_EQ(Zorv::ADS::AdTypeFlagsName(static_cast<AdTypeFlags>(17)), "17");
}

// What the class's own initialisation (every type supported, none forced) reads from the stored
// keys; it never stores anything itself and leaves the older key in place.
TEST_F(AdsInteropTest, FirstUseReadsTheStoredSet) {
    struct Case {
        const char* name;
        std::optional<int> enabledStored;
        std::optional<int> legacyStored;
        AdTypeFlags expected;
    };
    const std::vector<Case> cases = {
        {"first run", std::nullopt, std::nullopt, AdTypeFlags::Everything},
        {"small and rewarded", 5, std::nullopt, AdTypeFlags::Small | AdTypeFlags::Rewarded},
        {"older key: disabled", std::nullopt, 1, AdTypeFlags::None},
        {"older key: enabled", std::nullopt, 0, AdTypeFlags::Everything},
        {"newer key wins", 5, 1, AdTypeFlags::Small | AdTypeFlags::Rewarded},
        {"unknown bits dropped", 0x7F, std::nullopt, AdTypeFlags::Everything},
        {"all disabled", 0, std::nullopt, AdTypeFlags::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsInterop::ResetForTests();
        Prefs::DeleteAll();
        if (c.enabledStored) Prefs::SetInt(kEnabledKey, *c.enabledStored);
        if (c.legacyStored) Prefs::SetInt(kLegacyKey, *c.legacyStored);

        EXPECT_EQ(AdsInterop::enabledAds(), c.expected);
        EXPECT_EQ(AdsInterop::supportedAds(), AdTypeFlags::Everything);
        EXPECT_EQ(AdsInterop::minimumAds(), AdTypeFlags::None);
        EXPECT_EQ(Prefs::HasKey(kEnabledKey), c.enabledStored.has_value());
        if (c.enabledStored) {
            EXPECT_EQ(Prefs::GetInt(kEnabledKey), *c.enabledStored);
        }
        EXPECT_EQ(Prefs::HasKey(kLegacyKey), c.legacyStored.has_value());
    }
    h.Step();
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), savesBefore);
}

TEST_F(AdsInteropTest, StoredValueOfAnotherKindReadsAsSupported) {
    Prefs::SetString(kEnabledKey, "damaged");
    EXPECT_EQ(AdsInterop::InitAndGetAd(AdTypeFlags::Small | AdTypeFlags::Interstitial, AdTypeFlags::None),
              AdTypeFlags::Small | AdTypeFlags::Interstitial);
}

// The ad manager narrows the set with its own limits; the setter masks, adds the minimum, stores
// once per change, deletes the older key and saves once on the next frame.
TEST_F(AdsInteropTest, SettingTheEnabledSetStoresAndAnnouncesChangesOnly) {
    Prefs::SetInt(kLegacyKey, 1);
    Record();  // first use: the older key disables everything (minimum None)
    ASSERT_EQ(AdsInterop::enabledAds(), AdTypeFlags::None);

    const AdTypeFlags supported = AdTypeFlags::Small | AdTypeFlags::Interstitial | AdTypeFlags::Rewarded;
    // The set is still 0 ("not initialised"): the result is written directly.
    EXPECT_EQ(AdsInterop::InitAndGetAd(supported, AdTypeFlags::Small), AdTypeFlags::Small);
    EXPECT_TRUE(enabledEvents.empty());
    EXPECT_FALSE(Prefs::HasKey(kEnabledKey));
    EXPECT_TRUE(Prefs::HasKey(kLegacyKey));

    struct Step {
        AdTypeFlags set;
        AdTypeFlags expected;
    };
    const std::vector<Step> steps = {
        {AdTypeFlags::Everything, supported},                      // Native is not supported
        {AdTypeFlags::Everything, supported},                      // unchanged: no store, no event
        {AdTypeFlags::None, AdTypeFlags::Small},                   // the minimum always stays
        {AdTypeFlags::Rewarded, AdTypeFlags::Small | AdTypeFlags::Rewarded},
        {AdTypeFlags::Rewarded | AdTypeFlags::Small, AdTypeFlags::Small | AdTypeFlags::Rewarded},
    };
    for (const Step& s : steps) {
        AdsInterop::SetEnabledAds(s.set);
        EXPECT_EQ(AdsInterop::enabledAds(), s.expected);
        EXPECT_EQ(Prefs::GetInt(kEnabledKey), static_cast<int>(s.expected));
    }
    EXPECT_EQ(enabledEvents,
              (std::vector<AdTypeFlags>{supported, AdTypeFlags::Small, AdTypeFlags::Small | AdTypeFlags::Rewarded}));
    EXPECT_FALSE(Prefs::HasKey(kLegacyKey));

    EXPECT_EQ(NextFrameCall::prefsSaveCount(), savesBefore);  // on the next frame, not inside the setter
    h.Step();
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), savesBefore + 1);
    Prefs::ResetForTests();  // read back what reached the file
    EXPECT_EQ(Prefs::GetInt(kEnabledKey, -1), static_cast<int>(AdTypeFlags::Small | AdTypeFlags::Rewarded));
    EXPECT_FALSE(Prefs::HasKey(kLegacyKey));
}

TEST_F(AdsInteropTest, LaterInitGoesThroughTheSetterWhileTheSetIsNotZero) {
    Record();
    ASSERT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Everything);
    const AdTypeFlags allowed = AdTypeFlags::Small | AdTypeFlags::Interstitial;
    EXPECT_EQ(AdsInterop::InitAndGetAd(allowed, AdTypeFlags::None), allowed);
    EXPECT_EQ(enabledEvents, std::vector<AdTypeFlags>{allowed});
    EXPECT_EQ(Prefs::GetInt(kEnabledKey), static_cast<int>(allowed));

    // Everything disabled is stored as 0, which reads as "not initialised" on the next init.
    AdsInterop::SetEnabledAds(AdTypeFlags::None);
    EXPECT_EQ(enabledEvents.size(), 2u);
    EXPECT_EQ(Prefs::GetInt(kEnabledKey, -1), 0);
    EXPECT_EQ(AdsInterop::InitAndGetAd(AdTypeFlags::Everything, AdTypeFlags::Small), AdTypeFlags::Small);
    EXPECT_EQ(AdsInterop::enabledAds(), AdTypeFlags::Small);
    EXPECT_EQ(enabledEvents.size(), 2u);
    EXPECT_EQ(Prefs::GetInt(kEnabledKey, -1), 0);
}

TEST_F(AdsInteropTest, MuteRaisesOnChangeVisibilityOnEverySet) {
    Record();
    for (bool v : {false, true, true, false, false}) AdsInterop::SetMuteSounds(v);
    EXPECT_EQ(muteEvents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(AdsInterop::muteSounds());

    for (bool v : {false, false, true, true}) AdsInterop::SetFullscreenAdVisible(v);
    EXPECT_EQ(visibleEvents, (std::vector<bool>{false, false, true, true}));
    EXPECT_TRUE(AdsInterop::isFullscreenAdVisible());
    EXPECT_TRUE(enabledEvents.empty());
}

TEST_F(AdsInteropTest, AFailingSubscriberIsLoggedAndDropped) {
    Record();
    int failures = 0;
    AdsInterop::OnFullscreenAdVisibilityChanged() += engine::Delegate<void(bool)>::Lambda([&](bool) {
        ++failures;
        throw std::runtime_error("listener broke");
    });
    AdsInterop::SetFullscreenAdVisible(true);
    AdsInterop::SetFullscreenAdVisible(false);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(visibleEvents, (std::vector<bool>{true, false}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "std::runtime_error - listener broke"));
    EXPECT_FALSE(AdsInterop::isFullscreenAdVisible());
}

TEST_F(AdsInteropTest, AdditionalAdNeedsInterstitialOnAMobilePlatform) {
    engine::Application::SetDebugBuildForTests(true);  // the editor setting is a debug-build one
    struct Case {
        engine::RuntimePlatform platform;
        AdTypeFlags enabled;
        bool expected;
    };
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, AdTypeFlags::Interstitial, true},
        {engine::RuntimePlatform::Android, AdTypeFlags::Small | AdTypeFlags::Rewarded, false},
        {engine::RuntimePlatform::IPhonePlayer, AdTypeFlags::Everything, true},
        {engine::RuntimePlatform::WindowsPlayer, AdTypeFlags::Everything, false},
        {engine::RuntimePlatform::LinuxPlayer, AdTypeFlags::Interstitial, false},
        {engine::RuntimePlatform::Editor, AdTypeFlags::Everything, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::PlatformName(c.platform)) + " " + Zorv::ADS::AdTypeFlagsName(c.enabled));
        ASSERT_TRUE(engine::Application::SetPlatform(c.platform));
        AdsInterop::SetEnabledAds(c.enabled);
        EXPECT_EQ(AdsInterop::AllowAdditionalAd(), c.expected);
    }
}

}  // namespace
