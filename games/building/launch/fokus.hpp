#pragma once
// Minigame6::Fokus: the ring that draws the eye to the drop button on the first stage. Show and
// Hide move and scale the ring to their data over 1 s (canvas units for the position).
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Minigame6 {

class Fokus : public engine::Component {
public:
    struct FokusData {
        engine::Vector2 position;  // anchored position
        engine::Vector3 scale{1.f, 1.f, 1.f};
    };
    static constexpr float kMoveTime = 1.f;

    FokusData showData;
    FokusData hideData;
    engine::Ref<engine::RectTransform> fokusImg;

    void Show() { Apply(showData); }
    void Hide() { Apply(hideData); }

private:
    void Apply(const FokusData& data);
};

}  // namespace Minigame6
