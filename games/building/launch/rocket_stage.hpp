#pragma once
// Minigame6::RocketStage: one stage of the lying rocket in the stage-drop game. The stages form a
// chain through nextStage; the last real stage points to an end marker whose id is -1. The
// burning stage (stagePlaying) answers the drop button: a good or an early press adds to the score
// bar and drops it (it tumbles away to the left, the flame moves to the next stage and, after one
// praise line, the next stage burns); a late press or a full bar breaks every stage up. A chain
// that lacks its end marker ends the game at its last stage (and says so in the log).
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite.hpp"
#include "engine/routine/routine.hpp"

class RocketSlider;

namespace Minigame6 {

class SpaceRocket;

class RocketStage : public engine::Component {
public:
    static constexpr int kEndMarker = -1;
    static constexpr float kGoodScore = 0.225f;
    static constexpr float kBadScore = 0.08f;
    static constexpr float kZoomSize = 3.5f;  // camera size while a stage burns
    static constexpr float kZoomTime = 1.5f;

    static inline engine::Event<> OnModuleDropping;

    int id = 0;
    bool isDestroyed = false;
    std::shared_ptr<engine::Sprite> crashSprite;
    engine::Ref<RocketStage> nextStage;
    engine::Ref<RocketSlider> rocketSlider;
    engine::Ref<engine::GameObject> dropParticles;  // template spawned where a stage drops
    engine::Ref<engine::Transform> flamePosl;

    engine::Ref<SpaceRocket> spaceRocket;
    engine::Ref<engine::Rigidbody2D> rig;
    bool stagePlaying = false;

    void StartEngine();
    void SetFlamePos();
    void GoodStageDrop();
    void BadStageDrop();
    void DropPart();
    void DestoyShip();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnBegin() override;

private:
    void Drop(float score, bool good);
    engine::Routine IeNextStage();
};

}  // namespace Minigame6
