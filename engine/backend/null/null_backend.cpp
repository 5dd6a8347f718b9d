/*
 * Runs the program without a window: Open only records the configured size in Screen and always
 * succeeds, and a received quit signal takes the place of the user closing the window.
 */
#include "engine/backend/backend.hpp"
#include "engine/platform/quit_signal.hpp"
#include "engine/platform/screen.hpp"

namespace engine {
namespace {

class NullBackend final : public Backend {
public:
    bool Open(const WindowConfig& config) override {
        Screen::SetSize(config.width, config.height);
        return true;
    }
    bool PumpEvents() override { return QuitSignal::Received(); }
    void Present() override {}
    bool isHeadless() const override { return true; }
    const char* name() const override { return "null"; }
};

}  // namespace

std::unique_ptr<Backend> CreateNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
