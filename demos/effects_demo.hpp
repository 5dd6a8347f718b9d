#pragma once
// The effects demo scene "EffectsDemo": a night sky of two parallax star layers scrolling without
// end, a smiling sun with three planets orbiting it in the three orbit modes (CircleRotation), a
// star that breathes (Pulsation) and two that pulse (Pulse), four stars that are revealed one by
// one and hidden again in reverse (ShowUpAnimation, every 1.5 s), and two UI clouds that come in
// and go again on their "Show" and "Hide" triggers (Cloud, every 3 s): they drift up into view
// from below the screen and sink away again. Comets with soft yellow trails fly across the sky
// along one of three trajectories, and sparkles burst and vanish ("Comets", an EffectsController:
// the first of each on the second frame, then every 8 to 15 s), and a pen paints a wavy path
// under the planets every 4 s ("PathPainter"). The pulsing stars are small: every size a vector
// sprite is drawn at is a raster of its own.
//
//   RegisterEffectsDemo();
//   // app --headless --scene EffectsDemo --frames 120 --screenshot /tmp/effects.png
//
// Objects by name: "Sky" (the scroller), "FarStars", "NearStars", "Sun", "PlanetA" (world orbit
// about the sun), "Orbit/PlanetB" (local orbit), "PlanetC" (orbit from its start point),
// "BreathingStar", "PulseStar0", "PulseStar1", "Reveal" (with "Reveal/Star0".."Star3"),
// "Canvas/Cloud0" and "Canvas/Cloud1" (each with its picture "Body"), "Comets" (templates
// "CometTemplate" and "SparkleTemplate", inactive; copies named "... (Clone)"), "PathPainter"
// (its pen "PenTemplate"), "Director". Units: world
// units, seconds; camera of size 5 at the origin.
inline constexpr float kEffectsRevealEvery = 1.5f;  // seconds between a reveal and the hiding
inline constexpr float kEffectsCloudsEvery = 3.f;   // seconds between Show and Hide
inline constexpr float kEffectsCometSeconds = 5.f;  // a comet's flight across the sky
inline constexpr float kEffectsPaintEvery = 4.f;    // seconds between two paintings of the path

void RegisterEffectsDemo();
