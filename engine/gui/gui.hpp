#pragma once
// Gui: the immediate-mode drawing a component does in its OnDrawGui hook, which runs once per frame
// on top of every camera and canvas (see gui_pass.hpp for when and in which order).
//
//   void OnDrawGui() override {
//       engine::Gui::depth = -1;                          // lower depth lies on top
//       engine::Gui::color = engine::Color(1, 1, 1, fade);
//       engine::Gui::DrawTexture(engine::Rect(0, 0, Screen::width(), Screen::height()), *fadeTexture);
//       if (engine::Gui::BeginWindow("Cheats")) {
//           if (engine::Gui::Button("Unlock all")) UnlockAll();
//           engine::Gui::Label("Stars: " + std::to_string(stars));
//           engine::Gui::EndWindow();                     // only when BeginWindow returned true
//       }
//   }
//
// Units: screen pixels with the origin at the lower-left corner, like every screen point in the
// engine. `depth` is kept per component from one frame to the next (it starts at 0); each drawing
// call takes the depth and colour in force when it is made. Lower depth draws later, so on top; equal
// depths keep (execution order, creation order). Windows and controls come from Dear ImGui and draw
// above the textures. Calls outside OnDrawGui log an error and do nothing.
#include <memory>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

class Texture2D;

class Gui {
public:
    static inline int depth = 0;
    // Tints what is drawn next; white again at the start of each frame.
    static inline Color color = Color::white();

    // Stretches the whole texture over `screenRect`, tinted by `color`. The texture must outlive
    // the frame; the shared overload keeps it alive for as long as the drawing is shown.
    static void DrawTexture(const Rect& screenRect, const Texture2D& texture);
    static void DrawTexture(const Rect& screenRect, std::shared_ptr<const Texture2D> texture);

    // A window; `screenRect` (when not empty) places and sizes it the first time it appears. False
    // when collapsed or hidden: then it is already closed and EndWindow must not be called.
    static bool BeginWindow(std::string_view title, const Rect& screenRect = Rect());
    static void EndWindow();
    // True in the frame the button is clicked.
    static bool Button(std::string_view label);
    static void Label(std::string_view text);
    // True when the user changed the value this frame.
    static bool Toggle(std::string_view label, bool& value);
    static bool Slider(std::string_view label, float& value, float min, float max);

    // --- controls placed at a screen rectangle, outside any window (gui_placed.cpp) ---
    // `fontSize` in pixels (0: the skin's own size). Labels read <color=name|#rrggbb>...</color>
    // and drop <b>, </b> (the skin has no bold face); line breaks start new lines.
    static bool Button(const Rect& screenRect, std::string_view label, int fontSize = 0);
    static void Label(const Rect& screenRect, std::string_view text, int fontSize = 0);
    // The new value; a drag or click on the track moves it between min and max.
    static float HorizontalSlider(const Rect& screenRect, float value, float min, float max);
    // A vertically scrolling area over `screenRect` whose content is `contentSize` pixels. Controls
    // placed inside take rectangles in pixels from the content's lower-left corner and scroll with
    // it. `scrollY` is the distance scrolled down from the top of the content (read, and written
    // back by EndScrollView). Call EndScrollView only after a true Begin.
    static bool BeginScrollView(const Rect& screenRect, float& scrollY, Vector2 contentSize);
    static void EndScrollView();
    // Height of one line of text at `fontSize` pixels.
    static float LineHeight(int fontSize);
};

}  // namespace engine
