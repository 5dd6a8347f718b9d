// The placeholder menu scenes: a tap on the big button walks to the other scene and back through
// the transition service.
#include "demos/placeholder_menu.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/startup.hpp"
#include "engine/testing/harness.hpp"
#include "engine/ui/text.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace {

using Zorv::SceneManagement::SceneLoaderBase;

TEST(PlaceholderMenu, TheButtonWalksBetweenTheTwoScenesWithTransitions) {
    SceneLoaderBase::ResetForTests();
    engine::Startup::Clear();
    Zorv::SceneManagement::RegisterSceneStartup();
    Zorv::SceneManagement::RegisterPlaceholderScenes();
    engine::SceneManager::RegisterScene("InitScene", [](engine::Scene) {});
    engine::testing::Harness h;
    h.Start("InitScene");
    ASSERT_TRUE(h.RunUntil([] { return SceneLoaderBase::GetCurrentSceneName() == "MainMenu"; }, 5.f));
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    auto* label = engine::testing::Harness::FindByPath("Canvas/Button/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "Play ▶");

    // The button sits 120 reference pixels below the centre of a 1920 x 1080 canvas.
    const engine::Vector2 button{640.f, 360.f - 120.f * 720.f / 1080.f};
    h.Tap(button);
    EXPECT_TRUE(SceneLoaderBase::IsLoadingLevel());
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MenuSecond");
    EXPECT_EQ(SceneLoaderBase::GetPreviousSceneName(), "MainMenu");

    h.RunFor(0.6f);  // the fade back ends before the next tap
    h.Tap(button);
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "MainMenu");
    engine::Startup::Clear();
    SceneLoaderBase::ResetForTests();
}

}  // namespace
