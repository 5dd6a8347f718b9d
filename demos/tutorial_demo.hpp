#pragma once
// The tutorial demo scene "TutorialDemo": the finger pool is set up when the scene starts, then the
// `Test` component plays every gesture of the finger tutorials, one after another, on one hand over
// three targets (a star, a planet and a rocket: the drag path) and a swipe spot. A touch (or a
// click) hides or shows the hand and steps to the next gesture; a right click steps. A line and a
// trail (`SampleScript`) follow the finger.
//
//   RegisterTutorialDemo();   // with the other scene registrations (after the finger template)
//   // app --headless --scene TutorialDemo --frames 90 --screenshot /tmp/tutorial.png
//
// Objects by name: "Targets/Star", "Targets/Planet", "Targets/Rocket", "SwipeSpot", "Tester",
// "Sample". Units: world units, camera of size 5 at the origin.
void RegisterTutorialDemo();
