#pragma once
// Zorv::Utility::DestroyWithDelay: destroys its object `seconds` of game time after OnStart(),
// which scene events call (no lifecycle hook does).
#include "engine/core/component.hpp"

namespace Zorv::Utility {

class DestroyWithDelay : public engine::Component {
public:
    float seconds = 3.f;

    void OnStart();
};

}  // namespace Zorv::Utility
