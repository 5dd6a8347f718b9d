#pragma once
// The colour fades the toolkit's runners share: hand-written routines that step once when run, then
// once at the end of every frame, by the frame's scaled delta time. Each gathers its renderers
// under the object (the object and all descendants, inactive ones included) once, at its first
// step; with nothing to fade it logs "!!!!!!!!!!!!!!!! No Colors To Lerp" and ends.
//
//   SpriteAlpha  a = the first sprite's alpha, moved towards the target by at most dt x speed per
//                step (alpha per second); every sprite takes (its own rgb, a). With respectLimit a
//                sprite carrying a ColorLimit is held at most at its colorLimit, in its staticColor
//                when that is set (not all four channels 0). Ends when a equals the target exactly.
//   SpriteColor  each sprite interpolates towards the colour by clamp01(dt x speed) per step (towards
//                its ColorLimit's staticColor when it has one set, not at all when its ColorLimit has
//                none); ends when the first sprite's colour, read before the step, equals the target
//                within the colour tolerance (sum of squared channel differences below 1e-10).
//   UiAlpha      as SpriteAlpha over UI images, then UI texts (a = the first image's alpha; texts
//                alone are not faded). An image whose object name is a key of `ceilings` takes the
//                new alpha only while that ceiling is greater than a.
#include <map>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/math/color.hpp"
#include "engine/routine/routine.hpp"

namespace ColorFades {

inline constexpr const char* kNothingToFade = "!!!!!!!!!!!!!!!! No Colors To Lerp";

engine::Routine SpriteAlpha(engine::Ref<engine::GameObject> go, float target, float speed, bool respectLimit);
engine::Routine SpriteColor(engine::Ref<engine::GameObject> go, engine::Color target, float speed);
engine::Routine UiAlpha(engine::Ref<engine::GameObject> go, float target, float speed,
                        std::map<std::string, float> ceilings = {});

// Two colours within the fades' tolerance.
bool SameColor(engine::Color a, engine::Color b);

}  // namespace ColorFades
