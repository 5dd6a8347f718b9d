#pragma once
// Zorv::CanvasConstructor: builds screen-space UI from code, without templates, with fixed default
// looks: canvases, rows and columns, texts, buttons, toggles, a vertical scroll view and an input
// field. Every added element is a new object with a RectTransform, parented to the given parent
// (local values, not the world place), and named after its kind: "Horizontal", "Vertical", "Text",
// "Button", "Toggle" (with its "Flag"), "RectView" (with its "Content"), "InputField"; canvases and
// generic objects take the name passed in. Windows built from code derive from it and use their
// root (`baseObject`, `baseTran`).
//
//   engine::RectTransform* canvasRect = nullptr;
//   Zorv::CanvasConstructor::CreateCanvas("Debug", engine::RenderMode::ScreenSpaceOverlay, canvasRect);
//   Zorv::CanvasConstructor window("Window", *canvasRect);          // stretched over the canvas
//   engine::RectTransform& column = Zorv::CanvasConstructor::AddVertical(*window.baseTran);
//   Zorv::CanvasConstructor::AddButton(column, "Close", engine::Delegate<void()>::Lambda([] { ... }));
//
// Anchors of AddObject and AddText are (min x, min y, max x, max y); rectangles are (anchored x,
// anchored y, size-delta width, size-delta height). Units: the parent's local units (canvas units).
// State: `defaultFont`, the font of every text, loaded on the first text and kept.
#include <memory>
#include <string>

#include "engine/core/delegate.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector4.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {
class Button;
class Font;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace Zorv {

class CanvasConstructor {
public:
    // Companion of one toggle: slides and colours its flag, and tells listeners of each change.
    class ChangeToggle {
    public:
        ChangeToggle(engine::Image& background, engine::Text& label, engine::Toggle& toggle);

        engine::Ref<engine::Image> background;  // the flag
        engine::Ref<engine::Text> label;
        engine::Ref<engine::Toggle> toggle;
        engine::Event<ChangeToggle&, bool> OnChangeEvent;

        // On: the flag covers the left half, green; off: the right half, red. Then OnChangeEvent.
        void OnChange(bool isOn);
    };
    using ToggleHandler = engine::Delegate<void(ChangeToggle&, bool)>;

    static constexpr float kSpacing = 7.f;  // between the children of rows and columns
    static constexpr float kPadding = 3.f;  // inner margin of rows and columns, every side
    static constexpr const char* kFontName = "Arial.ttf";

    // The root object `nameObj` under `canvasRect`, stretched over it.
    CanvasConstructor(const std::string& nameObj, engine::RectTransform& canvasRect);
    virtual ~CanvasConstructor() = default;
    // Called by whatever owns the window when its root object is torn down (subscriptions end here).
    virtual void OnRootTeardown() {}

    engine::Ref<engine::GameObject> baseObject;
    engine::Ref<engine::RectTransform> baseTran;
    static inline std::shared_ptr<engine::Font> defaultFont;

    // A root object with a canvas in `renderMode` and a scaler that scales with the screen size,
    // expanding to fit (the engine's reference resolution).
    static engine::Canvas& CreateCanvas(const std::string& nameObj, engine::RenderMode renderMode,
                                        engine::RectTransform*& rectTransform);

    static engine::GameObject& AddObject(const std::string& name, engine::RectTransform& parent,
                                         engine::RectTransform*& rectTran);
    static engine::GameObject& AddObject(const std::string& name, engine::RectTransform& parent,
                                         engine::RectTransform*& rectTran, engine::Vector4 anchor, engine::Rect rect,
                                         float pivotX = 0.5f, float pivotY = 0.5f);
    static void AddObject(const std::string& name, engine::RectTransform& parent, engine::Vector4 anchor,
                          engine::Rect rect, float pivotX = 0.5f, float pivotY = 0.5f);

    // An empty text: the default font, best fit, black, centred.
    static engine::Text& AddText(engine::RectTransform& parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                 float height = 0.f);
    static engine::Text& AddText(engine::RectTransform& parent, engine::Vector4 anchor, engine::Rect rect,
                                 float pivotX = 0.5f, float pivotY = 0.5f);

    static engine::RectTransform& AddHorizontal(engine::RectTransform& parent);
    static engine::RectTransform& AddVertical(engine::RectTransform& parent);

    static engine::Button& AddButton(engine::RectTransform& parent, const std::string& label,
                                     const engine::Delegate<void()>& onClick);
    // `onChange` hears changes only, not the initial state.
    static engine::Toggle& AddToggle(engine::RectTransform& parent, const std::string& label, bool isOn,
                                     const ToggleHandler& onChange);
    // The companion of a toggle made by AddToggle (null for any other toggle).
    static ChangeToggle* CompanionOf(const engine::Toggle& toggle);

    // A vertical-only scroll view "RectView" (returned through viewTran); returns its "Content",
    // `contentHeight` high, full width along the top.
    static engine::RectTransform& AddRectView(engine::RectTransform& parent, float contentHeight,
                                              engine::RectTransform*& viewTran);
    static engine::InputField& AddInputField(engine::RectTransform& parent);
};

}  // namespace Zorv
