// Waiting for an allowed connection, and platform operations as loadables.
#include "framework/scenes/wait_allow_internet.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/platform/platform.hpp"
#include "framework/scenes/loadable_async_operation.hpp"
#include "framework/scenes/transition_messages.hpp"
#include "tests/framework/scenes/scenes_fixture.hpp"

namespace {

using engine::NetworkReachability;
using scenes_test::ScenesTest;
using Zorv::SceneManagement::SceneLoaderBase;
using Zorv::SceneManagement::TransitionMessages;

class InternetWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zorv::WaitAllowInternet::isUseWiFiOnly = false;
        // Stands in for the real dialog. Keeping the whole struct lets a test press the button by
        // calling last.accept, and the returned closer only counts how often the wait closes the
        // dialog.
        TransitionMessages::showInternetDialog = [this](const TransitionMessages::InternetDialog& d) {
            shown.push_back(d.message);
            last = d;
            return std::function<void()>([this] { ++closed; });
        };
    }
    void TearDown() override {
        // The hook is static and captures this fixture, so it has to be cleared before the fixture
        // is destroyed.
        TransitionMessages::showInternetDialog = nullptr;
        Zorv::WaitAllowInternet::isUseWiFiOnly = false;
        // Reachability outlives the test as well. SetUp does not set it, so each test of this
        // fixture calls Net before it creates a wait.
        engine::Application::SetInternetReachabilityForTests(
            NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    static void Net(NetworkReachability r) { engine::Application::SetInternetReachabilityForTests(r); }
    std::vector<std::string> shown;
    TransitionMessages::InternetDialog last;
    int closed = 0;
};

TEST_F(InternetWaitTest, ALocalNetworkEndsTheWaitWithoutADialog) {
    Net(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The stricter setting is on to show that a local network passes even then.
    Zorv::WaitAllowInternet::isUseWiFiOnly = true;
    auto wait = Zorv::NetworkReachabilityHandler::WaitAllowLoading();
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_TRUE(shown.empty());
}

// The test polls keepWaiting by hand, one call standing for one frame. After the flag is set, the
// first call waits without a dialog, the second opens it and the third leaves that one open. The
// same wait object is used throughout, although its very first poll returned false.
TEST_F(InternetWaitTest, CarrierDataWithWiFiOnlyShowsTheDialogAfterTwoFramesAndAcceptStoresTheToggle) {
    Net(NetworkReachability::ReachableViaCarrierDataNetwork);
    auto wait = Zorv::NetworkReachabilityHandler::WaitAllowLoading();
    EXPECT_FALSE(wait->keepWaiting());  // carrier data is fine unless Wi-Fi only was chosen
    Zorv::WaitAllowInternet::isUseWiFiOnly = true;
    EXPECT_TRUE(wait->keepWaiting());
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(wait->keepWaiting());
    ASSERT_EQ(shown, (std::vector<std::string>{"Recommended to use WiFi only"}));
    EXPECT_EQ(last.toggleText, "Using WiFi only");
    EXPECT_TRUE(last.toggleOn);
    EXPECT_TRUE(wait->keepWaiting());
    EXPECT_EQ(shown.size(), 1u);  // one dialog at a time
    // Accepting with the toggle off clears isUseWiFiOnly, which makes the unchanged carrier
    // connection acceptable. The next poll therefore ends the wait and runs the closer once.
    last.accept(false);
    EXPECT_FALSE(Zorv::WaitAllowInternet::isUseWiFiOnly);
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_EQ(closed, 1);
}

TEST_F(InternetWaitTest, NoConnectionShowsTheWaitingTextAndClosesOnChange) {
    Net(NetworkReachability::NotReachable);
    // The first argument is the condition for going on waiting, here absent; the second decides
    // whether the dialog may be shown.
    auto wait = Zorv::NetworkReachabilityHandler::WaitAllowLoading(nullptr, [] { return true; });
    EXPECT_TRUE(wait->keepWaiting());
    EXPECT_TRUE(wait->keepWaiting());
    ASSERT_EQ(shown, (std::vector<std::string>{"Waiting for network connection"}));
    EXPECT_TRUE(last.endlessProgress);
    // Nobody accepts anything here: the change of network alone has to end the wait and close the
    // dialog.
    Net(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(wait->keepWaiting());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(wait->dialogVisible());
}

TEST_F(InternetWaitTest, AGiveUpConditionEndsTheWait) {
    Net(NetworkReachability::NotReachable);
    // Captured by reference, so flipping it later reaches the running wait. The network stays
    // unreachable to the end, which leaves this condition as the only reason for the wait to stop.
    bool still = true;
    auto wait =
        Zorv::NetworkReachabilityHandler::WaitAllowLoading([&] { return still; }, [] { return false; });
    EXPECT_TRUE(wait->keepWaiting());
    // Two polls are what it takes to open the dialog in the test above, so an empty list after the
    // second one shows that the display condition was respected.
    EXPECT_TRUE(wait->keepWaiting());
    EXPECT_TRUE(shown.empty());  // the display condition keeps the dialog away
    still = false;
    EXPECT_FALSE(wait->keepWaiting());
}

TEST_F(ScenesTest, AnAsyncOperationIsWaitedForAsALoadable) {
    auto operation = std::make_shared<engine::AsyncOperation>("download#1");
    int completions = 0;
    auto loadable =
        Zorv::LoadableExtensions::OnComplete(operation, [&](engine::AsyncOperation&) { ++completions; });
    loadable->LoadForNextScene();
    EXPECT_EQ(loadable->identifier(), "download#1");
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    // The operation ends only when the test calls Complete, so thirty frames must leave the loader
    // waiting with Home still current.
    h.Step(30);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Home");
    operation->Complete();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");

    int atOnce = 0;
    // The operation is already complete, so the callback runs inside this call, before it returns
    // and without a frame. The counter is checked with no step in between.
    auto done = Zorv::LoadableExtensions::OnComplete(operation, [&](engine::AsyncOperation&) { ++atOnce; });
    EXPECT_EQ(atOnce, 1);
    EXPECT_TRUE(done->isDone());
    // A null callback is refused by both entry points, even though the operation has finished and
    // there is nothing left to wait for.
    EXPECT_THROW(Zorv::LoadableExtensions::OnComplete(operation, nullptr), std::invalid_argument);
    EXPECT_THROW(done->OnComplete(nullptr), std::invalid_argument);
}

}  // namespace
