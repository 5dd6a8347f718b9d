// The sparkle template: a copy bursts at once, a second pop follows, and the copy removes itself
// once its last sparkle has faded.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles/particle_system.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/effects/fireworks_template.hpp"

namespace {

TEST(FireworksTemplate, BurstsTwiceAndRemovesItselfWhenSpent) {
    engine::testing::Harness h;
    RegisterFireworksTemplate();
    h.Start("Scene");
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>();
    engine::GameObject* original = engine::Templates::Load(kFireworksTemplate);
    ASSERT_NE(original, nullptr);
    engine::GameObject& copy = engine::Instantiate(*original, {1.f, 2.f, 0.f}, engine::Quaternion::identity());
    engine::Ref<engine::GameObject> alive(&copy);
    auto* burst = copy.GetComponent<engine::ParticleSystem>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->sortingLayerName(), "UI");
    h.Step();
    EXPECT_EQ(burst->particleCount(), 22);
    h.RunFor(0.35f);
    EXPECT_EQ(burst->particleCount(), 36);  // the second, smaller pop
    h.RunFor(0.75f);
    EXPECT_TRUE(alive);
    ASSERT_TRUE(h.RunUntil([&] { return !alive; }, 2.f));  // gone by about 1.6 s after the start
    EXPECT_FALSE(h.HasLog(engine::LogLevel::Error, "Effects/sparkle"));
}

}  // namespace
