#pragma once
// The toolkit demo scene "ToolkitDemo": a friendly astronaut walks a path of named points over a
// moon field, talking as it goes, between crates, a cart and a fuel tank that are sorted by height
// (it passes behind "CrateA", then stops in front of it). A tap on the ground sends it there, a
// swipe left or right sends it three units that way, up or down one unit; the top-left readout
// shows the last swipe as an arrow and the last click (fast or long) as a ring on the ground. The
// camera follows the astronaut; while it shows its cart a card with the cart slides in from the
// right edge; when it arrives where a tap sent it, sparkles pop at the screen centre.
//
//   RegisterToolkitDemo();
//   // app --headless --scene ToolkitDemo --frames 180 --screenshot /tmp/toolkit.png
//
// Objects by name: "Main Camera" (with its CameraController), "Panels/CartPanel", "Layers" (the sorter), "Swipe", "Director", "Astronaut" (with
// "Body", "Legs/LegL", "Legs/LegR", "Body/Mouth"), "CrateA", "CrateB", "Cart", "FuelTank", the
// points "P0".."P4", "TapRing", "Canvas/Readout" (with "Arrow" and "Label"). World units, seconds;
// camera of size 5 at the origin. The patrol goes on 3 s after the last tap or swipe.
inline constexpr float kToolkitDemoIdleResume = 3.f;  // seconds after input before the patrol resumes
inline constexpr float kToolkitDemoFloorTop = -0.6f;  // world y; taps above the ground are ignored
inline constexpr float kToolkitDemoFloorBottom = -4.2f;

void RegisterToolkitDemo();
