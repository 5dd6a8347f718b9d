#pragma once
// Zorv::Utility::ObsoletedTemplateComponent: marks a scene object that should no longer be used.
// Before its first frame it logs an error naming the object, the scene and `comment`, and
// switches its object off.
#include <string>

#include "engine/core/component.hpp"

namespace Zorv::Utility {

class ObsoletedTemplateComponent : public engine::Component {
public:
    std::string comment;

protected:
    void OnBegin() override;
};

}  // namespace Zorv::Utility
