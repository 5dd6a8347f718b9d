#pragma once
// Zorv::AgentObject<T>: base of the framework's persistent singleton services ("agents"). Nobody
// places an agent in a scene: it is made on first use as a component of Zorv::ServiceContainer
// (CheckAgent), or by copying a resource template below the container (CheckAgent(path)) or onto
// its service canvas when the agent has a view (CheckUIAgent(path)), and it lives until the app
// ends. Each agent type T has its own static `agent`; a second instance of a type removes its own
// component in OnCreate and leaves the first one registered.
//
//   class KeyListener : public Zorv::AgentObject<KeyListener> { ... };
//   KeyListener::CheckAgent();  KeyListener::agent->...;     // `agent` is set once it returns
//
// `agent` is an engine::Ref: it reads empty from the start of the agent's teardown, so the next
// CheckAgent makes a new one. Agents that override OnCreate call AgentObject<T>::OnCreate() first.
// Destroy inside an agent refuses to destroy the service container itself. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/templates.hpp"
#include "engine/core/world.hpp"
#include "framework/services/service_container.hpp"

namespace Zorv {

template <class T>
class AgentObject : public engine::Component {
public:
    static inline engine::Ref<T> agent;

    // Refuses (with a logged error) to destroy the container object; otherwise engine::Destroy
    // after `delay` scaled seconds.
    static void Destroy(engine::Object* target, float delay = 0.f) {
        if (auto* object = dynamic_cast<engine::GameObject*>(target);
            object && object == &ServiceContainer::ContainerObject()) {
            engine::Log::Error("It is impossible to destroy a service container!");
            return;
        }
        engine::Destroy(target, delay);
    }
    static void Destroy(engine::Object& target, float delay = 0.f) { Destroy(&target, delay); }

protected:
    void OnCreate() override {
        if (agent && agent.get() != this) {
            engine::Destroy(static_cast<engine::Object*>(this));
            return;
        }
        agent = static_cast<T*>(this);
    }

    void OnTeardown() override {
        if (agent.get() == this) agent = nullptr;
    }

    static void CheckAgent() {
        // Set here, not only in OnCreate: inside a scene build OnCreate runs when the build ends.
        if (!agent) agent = &ServiceContainer::AddComponent<T>();
    }

    // Makes the agent from the template at `path` when none exists; false (and a warning) when
    // there is no such template.
    static bool CheckAgent(std::string_view path) {
        if (agent) return true;
        engine::GameObject* original = engine::Templates::Load(path);
        if (!original) {
            engine::Log::Warning(engine::TypeName<T>() + ": Template not found to path " + std::string(path));
            return false;
        }
        ServiceContainer::Instantiate(*original);
        return true;
    }

    // As CheckAgent(path), but the view goes onto the service canvas (first sibling with
    // add_beginning, beneath the other views).
    static bool CheckUIAgent(std::string_view path, bool add_beginning = false) {
        if (agent) return true;
        engine::GameObject* original = engine::Templates::Load(path);
        if (!original) {
            engine::Log::Warning(engine::TypeName<T>() + ": Template not found to path " + std::string(path));
            return false;
        }
        ServiceContainer::InstantiateUI(*original, add_beginning);
        return true;
    }
};

}  // namespace Zorv
