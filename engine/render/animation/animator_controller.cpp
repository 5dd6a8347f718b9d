/*
 * Fills and searches the tables an animator reads: parameters, states, transitions and the default
 * state's name. The Add calls return the controller itself so they can be chained. Transitions and
 * the default refer to states by name and are not checked against the state list here, so they may
 * be given before the states they mention. Lookups scan in insertion order.
 */
#include "engine/render/animation/animator_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/render/animation/animator.hpp"

namespace engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddParameter(AnimatorParameter parameter) {
    for (AnimatorParameter& existing : parameters) {
        if (existing.name == parameter.name) {
            Log::Warning("Animator controller: parameter \"" + parameter.name + "\" added twice; the last one counts");
            // Replaced in place, so the parameter keeps its position in the list while its type
            // and defaults become the new ones.
            existing = std::move(parameter);
            return *this;
        }
    }
    parameters.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (StateIndex(name) >= 0) {
        Log::Warning("Animator controller: state \"" + name + "\" added twice; the last one counts");
        states[static_cast<std::size_t>(StateIndex(name))] = AnimatorState{std::move(name), std::move(clip), speed};
        return *this;
    }
    // Has to run before the next statement moves `name` away. A default already chosen through
    // SetDefaultState is not empty and therefore stays.
    if (defaultState.empty()) defaultState = name;
    states.push_back(AnimatorState{std::move(name), std::move(clip), speed});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    // Such a transition could never be taken (or would be taken every frame); it is dropped.
    if (!transition.hasExitTime && transition.conditions.empty()) {
        Log::Warning("Animator controller: transition \"" + transition.from + "\" -> \"" + transition.to +
                     "\" has neither conditions nor an exit time; it is ignored");
        return *this;
    }
    transitions.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    defaultState = std::move(name);
    return *this;
}

// The pointer refers into `states`, so adding another state can invalidate it.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    int i = StateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<std::size_t>(i)];
}

// Hashes every name on each call until one matches; if two names shared a hash, the state added
// first would be returned.
const AnimatorState* AnimatorController::FindState(int shortNameHash) const {
    for (const AnimatorState& s : states)
        if (Animator::StringToHash(s.name) == shortNameHash) return &s;
    return nullptr;
}

int AnimatorController::StateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
