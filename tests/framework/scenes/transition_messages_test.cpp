// The messages the transition code shows are the framework's own: the no-connection panel of the
// dead end, the loader's service message with the download size, and the connection dialog, in a
// host that sets no hooks (as tests and benchmarks are).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scene_manager.hpp"
#include "engine/render/sprite.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/scenes/loadable_object.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/scenes/transition_messages.hpp"

namespace {

using Zorv::SceneManagement::SceneLoaderBase;
using Zorv::SceneManagement::TransitionMessages;

class FrameworkMessages : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoaderBase::ResetForTests();
        Zorv::ZorvSettingsData settings;
        // This scene is not registered below, so a switch to a missing target has no first scene
        // to fall back to. Registering it would remove the dead end that the first test needs.
        settings.first_scene_name = "NoSuchFirstScene";
        settings.transition_duration = 0.f;
        Zorv::ZorvSettings::SetForTests(settings);
        Zorv::RegisterMessageTemplates();
        engine::SceneManager::RegisterScene("Home", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("Next", [](engine::Scene) {});
        h.Start("Home");
    }
    void TearDown() override {
        SceneLoaderBase::ResetForTests();
        Zorv::ZorvSettings::ResetForTests();
    }
    engine::testing::Harness h;
};

TEST_F(FrameworkMessages, AMissingFirstSceneShowsTheRealNoConnectionPanel) {
    // Two lookups fail in a row: AlsoMissing is not in the build, and neither is the first scene
    // from the settings. Both error lines below name the second failure.
    SceneLoaderBase::SwitchToScene("AlsoMissing", 0.f);
    h.Step(60);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "SceneLoader ► First scene NoSuchFirstScene are not found."));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "ProjectSettings: first_scene_name \"NoSuchFirstScene\" is not a scene of the build"));
    ASSERT_TRUE(Zorv::WarningPanel::IsShown());
    Zorv::WarningPanel& panel = *Zorv::WarningPanel::agent;
    // Being shown is not enough: an empty panel would pass that check too. The panel and its image
    // must also be active in the hierarchy, and the image must carry the expected sprite.
    EXPECT_FALSE(panel.is_empty_template);
    EXPECT_TRUE(panel.gameObject().activeInHierarchy());
    ASSERT_TRUE(panel.image);
    EXPECT_TRUE(panel.image->gameObject().activeInHierarchy());
    ASSERT_TRUE(panel.image->sprite);
    EXPECT_EQ(panel.image->sprite->name, "Nointernet");
    // Still loading is the expected end state here, since there is no scene to arrive in. The
    // reset in TearDown clears it for the next test.
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel()) << "the screen stays dark";
}

// A loadable that takes a while and knows its size, as a download does.
class SizedDownload : public Zorv::LoadableObject {
public:
    // The size is 2 * 1024 * 1024 = 2097152 bytes. With progress fixed at 0.5 the bytes done are
    // 1048576, which is the pair the test passes to BytesToString.
    SizedDownload() : LoadableObject("https://cdn.example/pack") { content_length = 2 * 1024 * 1024; }
    float progress() const override { return 0.5f; }
    std::shared_ptr<engine::IEnumerator> GetInstruction() override {
        return std::make_shared<engine::Routine>(Wait());
    }
    static engine::Routine Wait() {
        // Twenty frames keep the transition open long enough for the message to appear and be
        // examined before the loadable ends.
        for (int i = 0; i < 20; ++i) co_yield nullptr;
    }
};

TEST_F(FrameworkMessages, TheLoaderShowsTheDownloadSizeAtTheBottomCentre) {
    auto download = std::make_shared<SizedDownload>();
    // Queued before the switch, so that the transition to Next has this loadable to wait for.
    download->LoadForNextScene();
    SceneLoaderBase::SwitchToScene("Next", 0.f);
    // The agent pointer is tested first because the message object may not exist yet in the early
    // frames.
    ASSERT_TRUE(h.RunUntil([] { return Zorv::ServiceMessage::agent && Zorv::ServiceMessage::agent->gameObject().activeSelf(); }, 2.f));
    Zorv::ServiceMessage& shown = *Zorv::ServiceMessage::agent;
    ASSERT_TRUE(shown.message);
    EXPECT_EQ(download->GetProgressBytesString(), Zorv::LoadableObject::BytesToString(1024 * 1024, 2 * 1024 * 1024));
    EXPECT_EQ(shown.message->text, download->GetProgressBytesString() + " Please wait, the update is downloading.");
    EXPECT_EQ(shown.message->alignment, engine::TextAnchor::UpperRight);
    // The cast must succeed before pivot and anchors can be read. In both, x 0.5 is the horizontal
    // middle and y 0 the bottom edge; the text inside the box is aligned separately, to the upper
    // right.
    auto* rt = dynamic_cast<engine::RectTransform*>(&shown.transform());
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->pivot(), engine::Vector2(0.5f, 0.f));
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(0.5f, 0.f));
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    // The message object is switched off, not destroyed, so the reference taken during loading can
    // still be read here.
    EXPECT_FALSE(shown.gameObject().activeSelf()) << "hidden once the loadable is done";
}

TEST_F(FrameworkMessages, TheConnectionDialogIsTheWarningPanel) {
    bool accepted = false;
    // toggleOn is left at its default, and the panel's toggle is expected to read true further
    // down, so this test also pins that default.
    TransitionMessages::InternetDialog dialog;
    dialog.message = "Turn on the internet";
    dialog.toggleText = "Use mobile data";
    dialog.accept = [&](bool toggle) { accepted = toggle; };
    std::function<void()> close = TransitionMessages::ShowInternetDialog(dialog);
    ASSERT_TRUE(close);
    ASSERT_TRUE(Zorv::WarningPanel::IsShown());
    ASSERT_TRUE(Zorv::WarningPanel::agent->warning_text);
    EXPECT_EQ(Zorv::WarningPanel::agent->warning_text->text, "Turn on the internet");
    // Starts as false so that the true expected below can only have been written by the panel.
    bool toggle = false;
    EXPECT_TRUE(Zorv::WarningPanel::agent->TryGetToggleValue(toggle));
    EXPECT_TRUE(toggle);
    close();
    // Runs 0.6 seconds of frames after closing, so an accept call triggered late by the closing
    // would be caught. Closing must not count as accepting.
    h.RunFor(0.6f);
    EXPECT_FALSE(accepted);
}

}  // namespace
