#pragma once
// The template "Effects/EffectsFireworks": a soft sparkle burst for praise (stars, tickets, a job
// well done). Two gentle pops of small four-pointed sparkles in the palette's warm and bright
// colours drift out, sink a little, twinkle and fade within about 1.5 s, drawn in the "UI" layer
// above the scene; each copy removes itself once its last sparkle is gone.
//
//   RegisterFireworksTemplate();   // once, with the other template registrations
//   engine::Instantiate(*engine::Templates::Load(kFireworksTemplate), centre, engine::Quaternion::identity());
inline constexpr const char* kFireworksTemplate = "Effects/EffectsFireworks";

void RegisterFireworksTemplate();
