#pragma once
// The finger template "FingerTutorial/Templates/FingerTemplate": a white-gloved pointing hand on a
// skeleton whose root is the tip of the index finger, so placing the object places the touch.
// Its clips carry a real finger's rhythm (a tap takes 0.6 s: lift, press, hold, lift) and are
// named after FingerAnimations (but None), plus "Twist_CounterClockWise", which the twist gesture
// builds from its rotation's name. A ring spreads under the tip while the hand presses.
//
//   RegisterFingerTemplate();   // once, with the other template registrations
namespace Zorv_Tutorials {

void RegisterFingerTemplate();

}  // namespace Zorv_Tutorials
