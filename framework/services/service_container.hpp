#pragma once
// Zorv::ServiceContainer: the one persistent object, "ServiceContainer", that hosts the framework's
// agents (see agent_object.hpp). It is created on first use, survives every scene load, and is made
// again by the next call if something destroyed it anyway.
//
//   auto& queue = Zorv::ServiceContainer::AddComponent<MyService>();   // a bare agent component
//   engine::GameObject& view = Zorv::ServiceContainer::Instantiate(*template);
//
// The service canvas ("ServiceCanvas", screen-space overlay at sort order 32766) and the UI input
// event system join the container with the UI layer. Main thread only.
// State: the container handle.
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace Zorv {

class ServiceContainer {
public:
    // Creates the container when needed and returns it.
    static engine::GameObject& ContainerObject();

    template <class T>
    static T& AddComponent() {
        return ContainerObject().AddComponent<T>();
    }

    // A copy of the template as a child of the container (local placement kept, not world).
    static engine::GameObject& Instantiate(const engine::GameObject& original);

    // True while the container exists (no creation).
    static bool Exists() { return static_cast<bool>(container_); }

private:
    static void CheckContainer();
    static inline engine::Ref<engine::GameObject> container_;
};

}  // namespace Zorv
