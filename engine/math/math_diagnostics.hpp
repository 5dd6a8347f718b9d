#pragma once
// Where the math library reports misuse it recovers from (an index out of range, a colour string
// that is not hex, a look direction of zero length). The math library links nothing, so it cannot
// reach engine::Log itself: start-up and the test harness route reports into the log with
// SetSink. Until then reports go to stderr, so a mistake is never silent.
#include <string_view>

namespace engine {

class MathDiagnostics {
public:
    using Sink = void (*)(std::string_view message);

    // A null sink restores the stderr default.
    static void SetSink(Sink sink);
    static void Report(std::string_view message);

private:
    static inline Sink sink_ = nullptr;
};

}  // namespace engine
