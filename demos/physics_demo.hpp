#pragma once
// The physics demo scene "PhysicsDemo": crates and balls fall under gravity onto a grass ground and
// come to rest, a rocket flies an endless path while it grows and shrinks (a tween sequence), a tap
// anywhere drops a star from the object pool at the tapped point, and the star is handed back to
// the pool after a few seconds. Crates can be dragged with the finger (the event system's drag
// events on their colliders) and fall again when let go. It is the example of scene authoring for
// bodies, tweens and pools, and the scene the demo tests and screenshots run.
//
//   engine::RegisterPhysicsDemo();   // once, with the other scene registrations
//   // app --headless --scene PhysicsDemo --frames 120 --screenshot /tmp/physics.png
//
// Objects by name: "Ground", "Crate0".."Crate2", "Ball0".."Ball2", "Rocket"; spawned stars are
// named "Star". Units: world units (main camera of size 5 at the origin), seconds.
namespace engine {

inline constexpr const char* kPhysicsDemoStarPool = "PhysicsDemoStars";
// How long a dropped star stays before it goes back to its pool (scaled seconds).
inline constexpr float kPhysicsDemoStarSeconds = 2.5f;
// The top of the ground, where resting bodies stand.
inline constexpr float kPhysicsDemoGroundTop = -3.5f;

void RegisterPhysicsDemo();

}  // namespace engine
