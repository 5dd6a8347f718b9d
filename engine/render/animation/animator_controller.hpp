#pragma once
// AnimatorController: the record an Animator plays: parameters, states with clips, the default
// state and transitions. Scene builders make one in code and share it between animators:
//
//   auto controller = std::make_shared<engine::AnimatorController>();
//   controller->AddParameter("Show", engine::AnimatorParameterType::Trigger)
//       .AddState("Hidden", hiddenClip)
//       .AddState("Shown", showClip)
//       .AddTransition({.from = "Hidden", .to = "Shown", .conditions = {{"Show"}}});
//   panel.AddComponent<engine::Animator>().SetController(controller);
//
// The first state added is the default unless SetDefaultState names another. A transition with an
// empty `from` is an "any state" transition. Times: `exitTime` is normalized (1 = one pass of the
// source clip), `duration` and `offset` are seconds of the source and destination states.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/animation/animation_clip.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float / int above threshold
    Less,      // float / int below threshold
    Equals,    // int equal to threshold (floats compare exactly)
    NotEqual,
};

struct AnimatorCondition {
    std::string parameter{};
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string from{};  // empty: from any state
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalized time of the source state
    float duration = 0.f;  // seconds of cross-fade
    float offset = 0.f;    // seconds into the destination
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name{};
    std::shared_ptr<const AnimationClip> clip{};  // null: an empty state that poses nothing
    float speed = 1.f;
};

class AnimatorController {
public:
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
    std::string defaultState{};

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type);
    AnimatorController& AddParameter(AnimatorParameter parameter);
    AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.f);
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& SetDefaultState(std::string name);

    // Null when missing.
    const AnimatorState* FindState(const std::string& name) const;
    const AnimatorState* FindState(int shortNameHash) const;
    int StateIndex(const std::string& name) const;  // -1 when missing
};

}  // namespace engine
