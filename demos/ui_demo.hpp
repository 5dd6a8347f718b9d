#pragma once
// The UI demo scene "UiDemo": a camera over space night and a screen-space canvas (1920 x 1080
// reference, expand) with a panel, three buttons in a row layout, a toggle, a slider and a radial
// filled image. It is the example of UI scene authoring and what UI screenshots show.
//
//   engine::RegisterUiDemo();   // once, with the other scene registrations
//   // app --headless --scene UiDemo --frames 10 --screenshot /tmp/ui.png
namespace engine {

void RegisterUiDemo();

}  // namespace engine
