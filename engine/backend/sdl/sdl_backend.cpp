/*
 * Runs the engine's window, input and drawing surface on SDL2. Open must succeed first: it starts
 * SDL, creates the window and its renderer, then hands that renderer to FrameRenderer and a resize
 * callback to Screen. From then on PumpEvents turns SDL events into Input, Screen and World calls,
 * and Present shows what was drawn. Input positions are converted with the size held by Screen, so
 * that size has to follow the renderer's output whenever the window changes. The destructor undoes
 * whatever part of Open was reached.
 */
#include "engine/backend/sdl/sdl_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/backend/window_fit.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/quit_signal.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/render/sdl_render_device.hpp"

namespace engine {
namespace {

// SDL's drivers that show nothing on any screen; it falls back to them when no display answers.
bool ShowsNothing(const char* driver) {
    // A null name, which SDL gives when no video driver is running, yields false.
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

// A variable that is set but empty counts as not set.
bool NonEmpty(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Present and the private helpers use window_ and renderer_ without checking them, so they may run
// only after Open returned true. A failed Open can leave SDL started or a window open; the
// destructor releases those, which is why Open has no cleanup of its own.
class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        // Runs even when Open failed before it chose device output.
        AudioSystem::Shutdown();
        // The device draws with our renderer, so it goes first.
        if (renderer_) FrameRenderer::SetDevice(CreateNullRenderDevice());
        // The handler captured this, so it must not outlive the object.
        if (window_) Screen::SetResolutionHandler(nullptr);
        // The renderer was created for this window, so it is destroyed before it.
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        // SDL counts the starts of each subsystem, so this quit must match exactly one successful
        // init; initialised_ guards that.
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // False, saying nothing, when there is no display; a driver named in SDL_VIDEODRIVER is used as
    // asked, even one that shows nothing.
    bool Open(const WindowConfig& config) override {
        // Remembered because it is needed twice: it skips the display check here and, after SDL
        // has started, lets a driver that shows nothing pass.
        const bool driverAsked = NonEmpty("SDL_VIDEODRIVER");
        if (!driverAsked && !NonEmpty("DISPLAY") && !NonEmpty("WAYLAND_DISPLAY")) return false;
        // Set before the window is created, so that the high-DPI flag below can take effect.
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Warning(std::string("SDL video could not start: ") + SDL_GetError());
            return false;
        }
        // Set as soon as the init succeeds, so each later failure return still gets its matching
        // quit in the destructor.
        initialised_ = true;
        if (!driverAsked && ShowsNothing(SDL_GetCurrentVideoDriver())) return false;
        // An all-zero rectangle stands for unknown bounds, both here and after a failed query;
        // FitWindow then returns the wanted size unshrunk.
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
        // For example, 1280x720 in a usable area of 1024x768 gets scale 0.8, so the window is
        // 1024x576 and sits 96 below the top of that area.
        const WindowArea area = FitWindow(config.width, config.height, {usable.x, usable.y, usable.w, usable.h});
        // With high DPI allowed, the renderer's output may have more pixels than the window has
        // points. That is why ToScreen scales and UpdateScreenSize asks the renderer, not the
        // window.
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (config.resizable ? SDL_WINDOW_RESIZABLE : 0);
        // Without usable bounds the computed position would be the corner 0, 0, so SDL is asked to
        // centre the window instead.
        const bool placed = usable.w > 0 && usable.h > 0;
        window_ = SDL_CreateWindow(config.title.c_str(), placed ? area.x : SDL_WINDOWPOS_CENTERED,
                                   placed ? area.y : SDL_WINDOWPOS_CENTERED, area.width, area.height, flags);
        if (!window_) {
            Log::Warning(std::string("SDL window could not open: ") + SDL_GetError());
            return false;
        }
        // With vsync, SDL_RenderPresent waits for the display's refresh, which paces the frames;
        // the software fallback below does not ask for it.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) {
            Log::Warning(std::string("No accelerated renderer, using the software one: ") + SDL_GetError());
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            Log::Warning(std::string("SDL renderer could not start: ") + SDL_GetError());
            return false;
        }
        // SDL's default draw mode ignores alpha; blending lets translucent fills mix with what
        // lies beneath.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        UpdateScreenSize();
        // Installed only once window and renderer both exist, since the callback uses the two of
        // them.
        Screen::SetResolutionHandler([this](int w, int h, bool fullscreen) {
            SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            // Desktop fullscreen keeps the desktop's own resolution, so w and h matter only in
            // windowed mode.
            if (!fullscreen) SDL_SetWindowSize(window_, w, h);
            UpdateScreenSize();
        });
        FrameRenderer::SetDevice(CreateWindowRenderDevice(renderer_));
        FrameRenderer::Install();
        AudioSystem::UseDeviceOutput();
        return true;
    }

    // Drains the whole SDL queue, then tells whether the program should end, either because SDL
    // asked for it or because QuitSignal has received a request.
    bool PumpEvents() override {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event)) {
            switch (event.type) {
                // Only noted here, so events queued behind the quit are still delivered.
                case SDL_QUIT: quit = true; break;
                case SDL_WINDOWEVENT:
                    // SDL sends SIZE_CHANGED for resizes made by the user and for those made
                    // through its API, so this also covers the F11 switch.
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                    // With no current world, focus and pause changes are dropped; the size update
                    // above does not depend on one.
                    if (World* world = World::Current()) {
                        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world->SendAppFocus(true);
                        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) world->SendAppFocus(false);
                        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) world->SendAppPause(true);
                        if (event.window.event == SDL_WINDOWEVENT_RESTORED) world->SendAppPause(false);
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                    // Auto-repeat is filtered out, so a held key feeds a single press and later a
                    // single release.
                    if (!event.key.repeat) {
                        KeyCode key = TranslateKey(event.key.keysym.sym);
                        if (key != KeyCode::None) Input::FeedKey(key, event.type == SDL_KEYDOWN);
                    }
                    break;
                // Typed text comes as its own event, already shaped by keyboard layout and input
                // method, so it is not derived from key codes.
                case SDL_TEXTINPUT: Input::FeedText(event.text.text); break;
                case SDL_MOUSEMOTION:
                    // SDL also makes up mouse events from touches. Those are skipped here and for
                    // buttons, because the finger events already feed the same touch and it would
                    // count twice.
                    if (event.motion.which != SDL_TOUCH_MOUSEID) Input::FeedMouseMove(ToScreen(event.motion.x, event.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (event.button.which != SDL_TOUCH_MOUSEID) {
                        // Buttons are numbered 0 left, 1 right, 2 middle; others become -1 and are
                        // ignored.
                        int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                                     : event.button.button == SDL_BUTTON_RIGHT ? 1
                                     : event.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                        if (button >= 0) {
                            Input::FeedMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN,
                                                   ToScreen(event.button.x, event.button.y));
                        }
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions are normalised with y down; our screen points have y up.
                    Vector2 point(event.tfinger.x * static_cast<float>(Screen::width()),
                                  (1.f - event.tfinger.y) * static_cast<float>(Screen::height()));
                    // On a lift, FingerIndex frees the slot but still returns its index, so the
                    // release is reported under the same number as the press.
                    Input::FeedTouch(FingerIndex(event.tfinger.fingerId, event.type == SDL_FINGERUP),
                                     event.type != SDL_FINGERUP, point);
                    break;
                }
                default: break;
            }
        }
        return quit || QuitSignal::Received();
    }

    void Present() override {
        // A frame nobody drew (no render slot installed yet) shows black, not stale pixels.
        if (!FrameRenderer::TakeFrameDrawn()) {
            // SDL leaves the back buffer's contents undefined after a present, so it has to be
            // cleared when nothing has filled it.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
        }
        SDL_RenderPresent(renderer_);
    }

    bool isHeadless() const override { return false; }
    const char* name() const override { return "sdl"; }

private:
    // Window coordinates (points, y down) to screen pixels with the origin at the lower left.
    Vector2 ToScreen(int x, int y) const {
        // The starting 1 and the max below keep the divisions valid when the window reports no
        // size.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        float sx = static_cast<float>(Screen::width()) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(Screen::height()) / static_cast<float>(std::max(1, wh));
        // With an 800x600 window and 1600x1200 pixels of output both scales are 2, so the point
        // 100, 50 becomes 200, 1100.
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy);
    }

    // SDL finger ids are arbitrary numbers; the game sees small ids in the order fingers went down.
    int FingerIndex(SDL_FingerID id, bool lifting) {
        // A finger already known keeps its index for as long as it stays down.
        for (std::size_t i = 0; i < fingers_.size(); ++i) {
            if (fingers_[i] == id) {
                if (lifting) fingers_[i] = -1;
                return static_cast<int>(i);
            }
        }
        // A new finger takes the lowest free slot. If ids 71 and 72 hold 0 and 1 and 71 lifts, a
        // new id 73 gets 0 while 72 stays 1.
        for (std::size_t i = 0; i < fingers_.size(); ++i) {
            if (fingers_[i] == -1) {
                // A lift for an id never seen going down still gets an index, but must not occupy
                // the slot.
                fingers_[i] = lifting ? -1 : id;
                return static_cast<int>(i);
            }
        }
        fingers_.push_back(lifting ? -1 : id);
        return static_cast<int>(fingers_.size() - 1);
    }

    // The three range cases rely on KeyCode listing its letters, digits and function keys
    // consecutively, in the same order as SDL. Keys without a match give None, which PumpEvents
    // drops.
    static KeyCode TranslateKey(SDL_Keycode key) {
        if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
        if (key >= SDLK_0 && key <= SDLK_9) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
        }
        if (key >= SDLK_F1 && key <= SDLK_F12) {
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
        }
        switch (key) {
            case SDLK_ESCAPE: return KeyCode::Escape;
            // The Android back button acts as Escape.
            case SDLK_AC_BACK: return KeyCode::Escape;
            case SDLK_SPACE: return KeyCode::Space;
            case SDLK_RETURN: return KeyCode::Return;
            case SDLK_BACKSPACE: return KeyCode::Backspace;
            case SDLK_TAB: return KeyCode::Tab;
            case SDLK_DELETE: return KeyCode::Delete;
            case SDLK_LEFT: return KeyCode::LeftArrow;
            case SDLK_RIGHT: return KeyCode::RightArrow;
            case SDLK_UP: return KeyCode::UpArrow;
            case SDLK_DOWN: return KeyCode::DownArrow;
            case SDLK_LSHIFT: return KeyCode::LeftShift;
            case SDLK_RSHIFT: return KeyCode::RightShift;
            case SDLK_LCTRL: return KeyCode::LeftControl;
            case SDLK_RCTRL: return KeyCode::RightControl;
            case SDLK_LALT: return KeyCode::LeftAlt;
            case SDLK_RALT: return KeyCode::RightAlt;
            default: return KeyCode::None;
        }
    }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        // An empty size is ignored, so Screen keeps its last valid one.
        if (w > 0 && h > 0) Screen::SetSize(w, h);
    }

    void ToggleFullscreen() {
        // Reads the state from the window rather than a stored flag, so it stays right after the
        // resolution handler has changed the mode.
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // True once SDL_InitSubSystem has succeeded.
    bool initialised_ = false;
    // The position is the touch index given to Input and the value the SDL finger id, with -1 for
    // a free slot. Slots are reused but never removed, since removing one would renumber the
    // fingers still down.
    std::vector<SDL_FingerID> fingers_;
};

}  // namespace

// The backend comes back unopened; the caller has to call Open and check its result.
std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace engine
