// Service container and agents: one agent per type, made on first use, remade after teardown.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "framework/services/agent_object.hpp"

namespace {

// The using declaration sits in the public section, so the tests can call CheckAgent directly. Two
// separate agent types are needed to show that each keeps its own static agent.
class TestAgent : public Zorv::AgentObject<TestAgent> {
public:
    using AgentObject::CheckAgent;
};
class OtherAgent : public Zorv::AgentObject<OtherAgent> {
public:
    using AgentObject::CheckAgent;
};

TEST(ServiceContainer, OneAgentPerTypeOnThePersistentContainer) {
    engine::testing::Harness h;
    engine::SceneManager::RegisterScene("Next", [](engine::Scene) {});
    h.Start();
    TestAgent& first = Zorv::ServiceContainer::AddComponent<TestAgent>();
    // A second request for the same type must not leave a second component. The count is taken
    // after a frame, and the agent must still be the first one, compared by address.
    Zorv::ServiceContainer::AddComponent<TestAgent>();
    OtherAgent::CheckAgent();
    h.Step();
    engine::GameObject& container = Zorv::ServiceContainer::ContainerObject();
    EXPECT_EQ(container.name, "ServiceContainer");
    EXPECT_EQ(container.GetComponents<TestAgent>().size(), 1u);
    EXPECT_EQ(TestAgent::agent.get(), &first);
    ASSERT_TRUE(OtherAgent::agent);
    EXPECT_EQ(&OtherAgent::agent->gameObject(), &container);

    engine::SceneManager::LoadScene("Next");  // the container survives scene loads
    h.Step(2);
    EXPECT_EQ(&Zorv::ServiceContainer::ContainerObject(), &container);
    EXPECT_EQ(TestAgent::agent.get(), &first);
}

TEST(ServiceContainer, DestroyedAgentIsMadeAgain) {
    engine::testing::Harness h;
    h.Start();
    TestAgent::CheckAgent();
    // The raw pointer serves for comparing and for the Destroy call. It must not be dereferenced
    // after the next step, when the component is gone.
    TestAgent* first = TestAgent::agent.get();
    ASSERT_NE(first, nullptr);
    TestAgent::CheckAgent();
    EXPECT_EQ(TestAgent::agent.get(), first);
    TestAgent::Destroy(first);
    // The destruction is given a frame to take effect; after it the agent reads as null, and that
    // is what lets CheckAgent make a new one.
    h.Step();
    EXPECT_FALSE(TestAgent::agent);
    TestAgent::CheckAgent();
    EXPECT_TRUE(TestAgent::agent);
}

TEST(ServiceContainer, AnAgentMadeWhileASceneIsBuiltIsThereAtOnce) {
    engine::testing::Harness h;
    h.Start();
    TestAgent* first = nullptr;
    {
        engine::World::ActivationBatch batch(h.world());  // hooks wait, as in a scene builder
        TestAgent::CheckAgent();
        first = TestAgent::agent.get();
        ASSERT_NE(first, nullptr);
        // The batch is still open, so the new component's hooks have not run. The agent must be
        // known even so, or this second call would add a duplicate.
        TestAgent::CheckAgent();
        EXPECT_EQ(TestAgent::agent.get(), first);
    }
    // The batch closed with the inner block and the waiting hooks have run; they must neither
    // replace the agent nor leave it disabled.
    EXPECT_EQ(TestAgent::agent.get(), first);
    EXPECT_EQ(Zorv::ServiceContainer::ContainerObject().GetComponents<TestAgent>().size(), 1u);
    EXPECT_TRUE(first->isActiveAndEnabled());
}

TEST(ServiceContainer, AgentsRefuseToDestroyTheContainer) {
    engine::testing::Harness h;
    h.Start();
    TestAgent::CheckAgent();
    // Passes the container itself instead of an agent. The request must end in a logged error,
    // with the agent on the container still alive a frame later.
    TestAgent::Destroy(Zorv::ServiceContainer::ContainerObject());
    h.Step();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "It is impossible to destroy a service container!"));
    EXPECT_TRUE(TestAgent::agent);
}

TEST(ServiceContainer, AgentFromTemplate) {
    engine::testing::Harness h;
    engine::Templates::Register("Tests/AgentView", []() -> engine::GameObject& {
        engine::GameObject& root = engine::GameObject::Create("AgentView");
        root.AddComponent<TestAgent>();
        return root;
    });
    h.Start();
    // A missing template gives false and a warning, and no bare agent is made in its place.
    EXPECT_FALSE(OtherAgent::CheckAgent("Tests/Missing"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Warning, "OtherAgent: Template not found to path Tests/Missing"));
    EXPECT_FALSE(OtherAgent::agent);
    EXPECT_TRUE(TestAgent::CheckAgent("Tests/AgentView"));
    ASSERT_TRUE(TestAgent::agent);
    // An agent from a template stays on the template's own root object, which is hung below the
    // container. An agent made without a path sits directly on the container.
    EXPECT_EQ(TestAgent::agent->transform().parent(), &Zorv::ServiceContainer::ContainerObject().transform());
    // A second copy of the template removes its own agent component.
    engine::GameObject& extra = Zorv::ServiceContainer::Instantiate(*engine::Templates::Load("Tests/AgentView"));
    h.Step();
    // Only the surplus component goes: the copied object itself still exists and can be queried,
    // and the first agent stays in place.
    EXPECT_EQ(extra.GetComponent<TestAgent>(), nullptr);
    EXPECT_NE(TestAgent::agent.get(), nullptr);
}

}  // namespace
