#include "framework/services/service_container.hpp"

#include "engine/core/world.hpp"

namespace Zorv {

void ServiceContainer::CheckContainer() {
    if (container_) return;
    engine::GameObject& object = engine::GameObject::Create("ServiceContainer");
    engine::DontDestroyOnLoad(object);
    container_ = &object;
}

engine::GameObject& ServiceContainer::ContainerObject() {
    CheckContainer();
    return *container_;
}

engine::GameObject& ServiceContainer::Instantiate(const engine::GameObject& original) {
    CheckContainer();
    return engine::Instantiate(original, &container_->transform(), false);
}

}  // namespace Zorv
