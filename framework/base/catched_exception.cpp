#include "framework/base/catched_exception.hpp"

#include "engine/core/log.hpp"

namespace Zorv {

CatchedException::CatchedException(std::string_view prefix, const std::exception& e, std::string_view innerTrace)
    : innerType_(engine::TypeNameOf(e)), innerMessage_(e.what()) {
    message_ = std::string(prefix) + " " + innerType_ + " - " + innerMessage_;
    // Traces from stripped builds are full of location stubs that say nothing; they only add noise.
    static constexpr std::string_view kStub = " (at <00000000000000000000000000000000>:0)";
    std::string trace(innerTrace);
    for (std::size_t at = trace.find(kStub); at != std::string::npos; at = trace.find(kStub, at)) {
        trace.erase(at, kStub.size());
    }
    stackTrace_ = trace + "\n^^^";
}

}  // namespace Zorv
