#pragma once
// The render demo scene "RenderDemo": a main camera over deep space, a planet behind, a rocket in
// front of it and stars spread around, sorted by layer and order. It is the example of scene
// authoring for the renderer and the scene the render benchmark and screenshot tests draw.
//
//   engine::RegisterRenderDemo();   // once, with the other scene registrations
//   // app --headless --scene RenderDemo --frames 10 --screenshot /tmp/demo.png
namespace engine {

void RegisterRenderDemo();

}  // namespace engine
