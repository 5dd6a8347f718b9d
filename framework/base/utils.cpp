#include "framework/base/utils.hpp"

#include "engine/core/log.hpp"
#include "framework/base/catched_exception.hpp"

namespace Zorv {

void Utils::LogException(const std::exception& e, std::string_view prefix) {
    CatchedException wrapped(prefix, e);
    engine::Log::Exception(engine::TypeName<CatchedException>(), wrapped.message(), wrapped.stackTrace());
}

bool Utils::isEditor() { return engine::Application::isEditor(); }

engine::RuntimePlatform Utils::GetTargetPlatform() { return engine::Application::platform(); }

}  // namespace Zorv
