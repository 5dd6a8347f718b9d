#pragma once
// ShowUpAnimation: reveals its sprites one after another (an alpha fade to 1 of baseTime seconds
// each, linear, game time), or hides them in reverse order (fades to 0, the last sprite first).
// InvokeAnimation starts the sequence as a routine on this component and returns at once the time
// it takes: baseTime times the number of sprites. A second call while one runs starts another
// beside it. The routine stops when the object is deactivated or destroyed; started fades finish.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/routine/routine.hpp"

class ShowUpAnimation : public engine::Component {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;  // in reveal order
    float baseTime = 0.f;  // seconds per sprite

    float InvokeAnimation(bool isReversed);
    engine::Routine ShowUp(bool isReversed);
};
