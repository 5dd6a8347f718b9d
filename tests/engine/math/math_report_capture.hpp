#pragma once
// Collects what the math library reports while a test runs, so tests can assert that misuse was
// reported (and that normal use reports nothing).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math_diagnostics.hpp"

namespace engine::testing {

class MathReportCapture {
public:
    MathReportCapture() {
        Reports().clear();
        MathDiagnostics::SetSink([](std::string_view message) { Reports().emplace_back(message); });
    }
    ~MathReportCapture() { MathDiagnostics::SetSink(nullptr); }
    MathReportCapture(const MathReportCapture&) = delete;
    MathReportCapture& operator=(const MathReportCapture&) = delete;

    const std::vector<std::string>& reports() const { return Reports(); }

private:
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> reports;
        return reports;
    }
};

}  // namespace engine::testing
