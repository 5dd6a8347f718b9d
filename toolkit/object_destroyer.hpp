#pragma once
// ObjectDestroyer: destroys the object of every collider that enters the 2D trigger on its own
// object (the removal edges of the run games).
#include "engine/core/component.hpp"

class ObjectDestroyer : public engine::Component {
public:
    void OnOverlapBegin(engine::Collider2D& other) override;
};
