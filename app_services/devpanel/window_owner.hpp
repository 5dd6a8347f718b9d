#pragma once
// WindowOwner: keeps a window built from code (a CanvasConstructor subclass) alive for as long as
// its root object lives, so the window's handlers, bound to that object, never outlive it.
#include <memory>

#include "engine/core/component.hpp"
#include "framework/ui/canvas_constructor.hpp"

namespace Zorv {

class WindowOwner : public engine::Component {
public:
    std::shared_ptr<CanvasConstructor> window;

    void OnTeardown() override {
        if (window) window->OnRootTeardown();
    }

    template <class Window, class... Args>
    static Window& Own(Args&&... args) {
        auto window = std::make_shared<Window>(std::forward<Args>(args)...);
        window->baseObject->template AddComponent<WindowOwner>().window = window;
        return *window;
    }
};

}  // namespace Zorv
