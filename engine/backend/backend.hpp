#pragma once
// The platform-facing half of the runtime behind one narrow interface: a window (or none), its
// events, and presenting a frame. backend/sdl opens a real window; backend/null runs headless and
// draws nothing. Nothing above engine/ sees which one runs.
#include <memory>
#include <string>

namespace engine {

struct WindowConfig {
    int width = 1280;   // pixels
    int height = 720;   // pixels
    std::string title = "StarPort";
    bool resizable = true;
};

class Backend {
public:
    virtual ~Backend() = default;
    // False when the window cannot be opened (the caller falls back to headless).
    virtual bool Open(const WindowConfig& config) = 0;
    // Reads pending window and input events; true once the user asked to close the window.
    virtual bool PumpEvents() = 0;
    virtual void Present() = 0;
    virtual bool isHeadless() const = 0;
    virtual const char* name() const = 0;
};

std::unique_ptr<Backend> CreateNullBackend();

}  // namespace engine
