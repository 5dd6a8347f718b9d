// The update button: hidden until a newer store version is known, then a way to the store page.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/store/update_app_button.hpp"
#include "tests/framework/store/store_fixture.hpp"

namespace {

using namespace store_test;

// Drives the button through version comparisons, with the app version pinned at 1.0.0 before the
// empty scene starts. One case follows a button from hidden to shown, through its store click, to
// teardown; the other begins with a newer version already saved in Prefs and then switches the
// platform.
class UpdateButton : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        engine::Application::SetVersion("1.0.0");
        h.Start("Empty");
    }
    static engine::GameObject& MakeButton() {
        auto& rt = engine::RectTransform::Create("UpdateButton");
        rt.gameObject().AddComponent<Zorv::UpdateAppButton>();
        return rt.gameObject();
    }
};

TEST_F(UpdateButton, ComesOnWhenACheckRecordsANewerVersion) {
    engine::GameObject& button = MakeButton();
    EXPECT_FALSE(button.activeSelf());
    Zorv::CheckVersionModule::CompareVersion("1.0.0");
    EXPECT_FALSE(button.activeSelf()) << "no newer version";
    Zorv::CheckVersionModule::CompareVersion("1.0.1");
    EXPECT_TRUE(button.activeSelf());
    engine::PointerEventData data;
    button.GetComponent<Zorv::UpdateAppButton>()->OnPointerClick(data);
    // The escaped %3D and %26 keep both utm pairs inside the single referrer value.
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.starport.kids&referrer=utm_source%3DOpenSelf"
                                               "%26utm_medium%3Dzorv_referral"});
    engine::Destroy(button);
    h.Step();
    EXPECT_EQ(Zorv::CheckVersionModule::OnVersionChecked().Count(), 0) << "unsubscribed at teardown";
}

TEST_F(UpdateButton, StaysWhenTheUpdateIsKnownAndHidesOffAndroid) {
    // Saved before the button is made, so 2.0 against 1.0.0 leaves it active without any
    // CompareVersion call.
    engine::Prefs::SetString(Zorv::CheckVersionModule::requereUpdateVersionPref, "2.0");
    EXPECT_TRUE(MakeButton().activeSelf());
    Platform(engine::RuntimePlatform::IPhonePlayer);
    engine::GameObject& hidden = MakeButton();
    EXPECT_FALSE(hidden.activeSelf());
    // 3.0 beats 1.0.0, so a button still subscribed would turn on here.
    Zorv::CheckVersionModule::CompareVersion("3.0");
    EXPECT_FALSE(hidden.activeSelf()) << "not listening off Android";
}

}  // namespace
