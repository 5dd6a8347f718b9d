/*
 * Passes each report to the one shared sink, or prints it to stderr when none is set.
 */
#include "engine/math/math_diagnostics.hpp"

#include <cstdio>

namespace engine {

void MathDiagnostics::SetSink(Sink sink) {
    sink_ = sink;
}

void MathDiagnostics::Report(std::string_view message) {
    if (sink_ != nullptr) {
        sink_(message);
        return;
    }
    // The explicit length is needed because a string_view need not be null-terminated.
    std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace engine
