/*
 * Plays a controller's states on the object tree by moving time forward, firing clip events,
 * picking transitions and writing poses. AnimationSystem calls StepAnimator each frame while the
 * animator is listed, and Advance does the work in that order. Play, CrossFade and the transitions
 * all end in Enter, whose marks and counter tell Advance what has just begun. Parameters are this
 * animator's own copies of the controller's definitions; transitions test them and clear triggers,
 * while the shared controller stays unchanged.
 */
#include "engine/render/animation/animator.hpp"

#include <cmath>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/animation/animation_system.hpp"

namespace engine {
namespace {

constexpr const char* kLayerPrefix = "Base Layer.";

const char* TypeLabel(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// The cast relies on OnActivate, which registers this function together with an Animator.
void StepAnimator(Component& c) { static_cast<Animator&>(c).FrameUpdate(); }

}  // namespace

// 32-bit FNV-1a. The unsigned char cast keeps bytes above 127 from sign-extending where char is
// signed, and the memcpy keeps the bit pattern, so a hash can be negative: "a" gives 0xE40C292C,
// which reads as -468965076.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char ch : name) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    int out;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

// --- set-up and lifecycle ---

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ResetParameters();
    // State indexes belong to the old controller, so both slots are emptied. An inactive animator
    // then stays at state -1, which OnActivate takes as a reason to enter the default state.
    current_ = Playing{};
    next_ = Playing{};
    inTransition_ = false;
    if (isActiveAndEnabled()) EnterDefault();
}

void Animator::ResetParameters() {
    params_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& def : controller_->parameters) {
        Param p;
        p.def = def;
        p.hash = StringToHash(def.name);
        p.f = def.defaultFloat;
        p.i = def.defaultInt;
        // A trigger starts cleared even when its definition has defaultBool set.
        p.b = def.type == AnimatorParameterType::Bool && def.defaultBool;
        params_.push_back(std::move(p));
    }
}

void Animator::OnActivate() {
    // A Play made while inactive clears the rewind mark, so the state it chose survives
    // activation.
    if (rewindOnActivate_ || current_.state < 0) EnterDefault();
    rewindOnActivate_ = false;
    AnimationSystem::Add(*this, &StepAnimator);
}

void Animator::OnDeactivate() {
    rewindOnActivate_ = true;
    AnimationSystem::Remove(*this);
}

// The system's list holds plain pointers, so the animator must leave it before it goes. Removing
// one that is not listed changes nothing.
void Animator::OnTeardown() { AnimationSystem::Remove(*this); }

void Animator::EnterDefault() {
    inTransition_ = false;
    if (!controller_) return;
    int index = controller_->StateIndex(controller_->defaultState);
    // A misnamed default falls back to the first state. With no states at all nothing is entered,
    // and after SetController the index stays -1, so Advance returns early.
    if (index < 0 && !controller_->states.empty()) {
        ReportOnce("default:" + controller_->defaultState,
                   "Animator on \"" + gameObject().name + "\": default state \"" + controller_->defaultState +
                       "\" does not exist; using \"" + controller_->states.front().name + "\"");
        index = 0;
    }
    if (index >= 0) Enter(current_, index, 0.f);
}

// Starts a state in either slot; the caller sets inTransition_. Two marks are needed because they
// end at different times: fresh holds the clock still for one update, while firstPass lasts until
// the events at the start time have been collected. A start time that is NaN or infinite becomes
// 0, since it would otherwise stay in every later sum.
void Animator::Enter(Playing& slot, int state, float seconds) {
    slot.state = state;
    slot.time = std::isfinite(seconds) ? seconds : 0.f;
    slot.fresh = true;
    slot.firstPass = true;
    ++entries_;
}

// --- reports ---

void Animator::ReportOnce(const std::string& key, const std::string& text) const {
    // Callers prefix the key by kind ("param:", "state:"), so a parameter and a state of the same
    // name are each reported. The set is mutable because const getters report too.
    if (reported_.insert(key).second) Log::Warning(text);
}

bool Animator::CheckLayer(int layer) const {
    // -1 is accepted as another way to say layer 0.
    if (layer == 0 || layer == -1) return true;
    ReportOnce("layer:" + std::to_string(layer),
               "Animator on \"" + gameObject().name + "\" has only layer 0; layer " + std::to_string(layer) + " ignored");
    return false;
}

// --- parameters ---

const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* what) const {
    // The first parameter with the name decides. A wrong type yields null just like a missing
    // name, so setters do nothing and getters return false or 0; SetBool therefore cannot raise a
    // trigger.
    for (const Param& p : params_) {
        if (p.def.name != name) continue;
        const bool ok = p.def.type == type;
        if (!ok)
            ReportOnce("type:" + p.def.name, "Animator on \"" + gameObject().name + "\": parameter \"" + p.def.name +
                                                 "\" is a " + TypeLabel(p.def.type) + ", not a " + TypeLabel(type) +
                                                 " (" + what + ")");
        return ok ? &p : nullptr;
    }
    ReportOnce("param:" + std::string(name),
               "Animator on \"" + gameObject().name + "\": parameter \"" + std::string(name) + "\" does not exist");
    return nullptr;
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* what) {
    // Casting const away is valid here, because this overload runs only on a non-const animator.
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, type, what));
}

const Animator::Param* Animator::FindParam(int hash, AnimatorParameterType type, const char* what) const {
    for (const Param& p : params_) {
        // Goes on by name so that the type check and its warning are the same for both kinds of
        // lookup.
        if (p.hash == hash) return FindParam(p.def.name, type, what);
    }
    ReportOnce("hash:" + std::to_string(hash), "Animator on \"" + gameObject().name + "\": no parameter has hash " +
                                                   std::to_string(hash));
    return nullptr;
}

Animator::Param* Animator::FindParam(int hash, AnimatorParameterType type, const char* what) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(hash, type, what));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetBool(int hash, bool value) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->b;
}
bool Animator::GetBool(int hash) const {
    const Param* p = FindParam(hash, AnimatorParameterType::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetInteger(int hash, int value) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
int Animator::GetInteger(int hash) const {
    const Param* p = FindParam(hash, AnimatorParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetFloat(int hash, float value) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f : 0.f;
}
float Animator::GetFloat(int hash) const {
    const Param* p = FindParam(hash, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f : 0.f;
}
void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::SetTrigger(int hash) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::ResetTrigger(int hash) {
    if (Param* p = FindParam(hash, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
    for (const Param& p : params_)
        if (p.def.name == name) return true;
    return false;
}

// --- states ---

float Animator::StateLength(int state) const {
    if (!controller_ || state < 0) return 0.f;
    const auto& clip = controller_->states[static_cast<std::size_t>(state)].clip;
    return clip ? clip->length : 0.f;
}

float Animator::StateSpeed(int state) const {
    if (!controller_ || state < 0) return 1.f;
    return controller_->states[static_cast<std::size_t>(state)].speed;
}

float Animator::Normalized(const Playing& p) const {
    // Time is not wrapped for looping clips: 5 s into a 2 s clip gives 2.5, from which
    // TryTransitions can tell the passes apart.
    const float length = StateLength(p.state);
    // A state without length has always finished its pass.
    return length > 0.f ? p.time / length : 1.f;
}

AnimatorStateInfo Animator::InfoOf(const Playing& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    info.shortNameHash = StringToHash(s.name);
    info.fullPathHash = StringToHash(kLayerPrefix + s.name);
    info.normalizedTime = Normalized(p);
    info.length = StateLength(p.state);
    info.speed = s.speed;
    info.loop = s.clip && s.clip->isLooping();
    return info;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!CheckLayer(layer)) return;
    const int index = controller_ ? controller_->StateIndex(std::string(stateName)) : -1;
    if (index < 0) {
        ReportOnce("state:" + std::string(stateName), "Animator on \"" + gameObject().name + "\": state \"" +
                                                          std::string(stateName) + "\" does not exist");
        return;
    }
    // Cleared even when the call below keeps the current state, so a later activation does not
    // rewind to the default.
    rewindOnActivate_ = false;
    // Only values at or below the marker mean "keep". During a cross-fade, naming the current
    // state does not keep its time: the fade is cancelled and the state restarts at 0.
    if (normalizedTime <= kKeepTime) {
        if (index == current_.state && !inTransition_) return;
        normalizedTime = 0.f;
    }
    inTransition_ = false;
    // Turns passes into seconds: 0.5 of a 2 s clip starts at 1 s. A state without a clip has
    // length 0 and starts at 0.
    Enter(current_, index, normalizedTime * StateLength(index));
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateHash) : nullptr;
    if (!s) {
        ReportOnce("statehash:" + std::to_string(stateHash), "Animator on \"" + gameObject().name +
                                                                 "\": no state has hash " + std::to_string(stateHash));
        return;
    }
    // The name version checks the layer, so an unknown hash is reported before a bad layer is.
    Play(s->name, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration, int layer) {
    if (!CheckLayer(layer)) return;
    // A blend needs a state to come from, so without one, or without a duration, this is a plain
    // Play from the start.
    if (duration <= 0.f || current_.state < 0) {
        Play(stateName, layer, 0.f);
        return;
    }
    // The temporary transition has no conditions added, and StartTransition does not test any.
    // Called during a fade, it replaces the destination and restarts the fade clock, while the
    // current state stays the source.
    AnimatorTransition t;
    t.to = std::string(stateName);
    t.duration = duration;
    StartTransition(t);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer)) return {};
    return InfoOf(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer)) return {};
    return inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer) && inTransition_; }

bool Animator::HasState(int layer, int stateHash) const {
    // Accepts layer 0 alone, without the -1 form, and answers false without a warning.
    return layer == 0 && controller_ && controller_->FindState(stateHash) != nullptr;
}

// --- update ---

void Animator::FrameUpdate() {
    const float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The state's own speed is applied later, in AdvanceState. With a frame of 0.02 s, speed 2 and
    // state speed 0.5, the state moves 0.02 s but a cross-fade's clock moves 0.04 s.
    Advance(dt * speed);
}

void Animator::AdvanceState(Playing& p, float delta) {
    const float from = p.time;
    // A fresh state keeps its start time for this update, so it is posed exactly where Enter put
    // it.
    if (p.fresh) {
        p.fresh = false;
    } else {
        p.time += delta * StateSpeed(p.state);
    }
    const bool includeFrom = p.firstPass;
    p.firstPass = false;
    const auto& clip = controller_->states[static_cast<std::size_t>(p.state)].clip;
    // Events are only collected here. Firing them now would let a handler change the slots while
    // Advance is still moving them.
    if (clip) clip->ForEachEventPassed(from, p.time, includeFrom, [&](const AnimationEvent& e) { pendingEvents_.push_back(e); });
}

void Animator::Advance(float deltaSeconds) {
    // A delta that is not finite would spoil the stored times for good, so the whole update is
    // skipped.
    if (!controller_ || current_.state < 0 || !std::isfinite(deltaSeconds)) return;
    const float prevNormalized = current_.fresh ? -1.f : Normalized(current_);
    pendingEvents_.clear();
    AdvanceState(current_, deltaSeconds);
    if (inTransition_) {
        AdvanceState(next_, deltaSeconds);
        transitionTime_ += deltaSeconds;
        if (transitionTime_ >= transitionDuration_) {
            // The destination goes on with the time it gained during the fade, so its pose does
            // not jump back to the start. What stays in next_ is stale and is read only while
            // inTransition_ is set.
            current_ = next_;
            inTransition_ = false;
        }
    }

    // Handlers may Play, set parameters or deactivate us; what they did wins over this update.
    const std::uint64_t entriesBefore = entries_;
    if (!pendingEvents_.empty()) {
        std::vector<AnimationEvent> fired;
        // The batch moves to a local list because pendingEvents_ is cleared by every Advance,
        // including one a handler might call.
        fired.swap(pendingEvents_);
        Ref<Animator> self(this);
        for (const AnimationEvent& e : fired) {
            events_.Fire(e, "the Animator of \"" + gameObject().name + "\"");
            // Test the Ref first: if the handler destroyed the animator, no member may be touched.
            // Destroyed or disabled, the remaining events are dropped and no pose is written.
            if (!self || !isActiveAndEnabled()) return;
        }
    }
    // The count also catches a handler replaying the state that is already current, which
    // comparing state indexes would miss. A Play that merely keeps the current time enters nothing
    // and does not block transitions.
    const bool playedByHandler = entries_ != entriesBefore;
    const bool entered = !playedByHandler && !inTransition_ && TryTransitions(prevNormalized);
    WritePose();
    // A state a transition entered was just posed at its start and runs from the next update. One a
    // handler's Play entered keeps its mark: the next update poses exactly the time Play asked for.
    if (entered) {
        current_.fresh = false;
        next_.fresh = false;
    }
}

// Conditions are joined by "and", so an empty list holds and leaves the decision to the exit time.
// A condition on an unknown parameter blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param* param = nullptr;
        for (const Param& p : params_)
            if (p.def.name == c.parameter) param = &p;
        if (!param) {
            ReportOnce("cond:" + c.parameter, "Animator on \"" + gameObject().name + "\": a transition tests \"" +
                                                  c.parameter + "\", which is not a parameter");
            return false;
        }
        const AnimatorParameterType type = param->def.type;
        const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        // For bools and triggers this number has no meaning; the numeric modes below, NotEqual
        // included, are false for them.
        const float number = type == AnimatorParameterType::Int ? static_cast<float>(param->i) : param->f;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = flag ? param->b : number != 0.f; break;
            case ConditionMode::IfNot: holds = flag ? !param->b : number == 0.f; break;
            case ConditionMode::Greater: holds = !flag && number > c.threshold; break;
            case ConditionMode::Less: holds = !flag && number < c.threshold; break;
            case ConditionMode::Equals:
                // For ints the threshold is rounded to the nearest whole number, halves away from
                // zero, so 2.5 matches 3. Floats must match exactly.
                holds = !flag && (type == AnimatorParameterType::Int ? param->i == static_cast<int>(std::lround(c.threshold))
                                                                     : number == c.threshold);
                break;
            case ConditionMode::NotEqual:
                holds = !flag && (type == AnimatorParameterType::Int ? param->i != static_cast<int>(std::lround(c.threshold))
                                                                     : number != c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears every trigger the taken transition tests, whatever the condition's mode. Triggers it does
// not mention stay set for later transitions.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        for (Param& p : params_)
            if (p.def.name == c.parameter && p.def.type == AnimatorParameterType::Trigger) p.b = false;
}

bool Animator::TryTransitions(float prevNormalized) {
    const AnimatorState& current = controller_->states[static_cast<std::size_t>(current_.state)];
    const float now = Normalized(current_);
    const bool loops = current.clip && current.clip->isLooping();
    // For a looping state, an exit time below 1 is a crossing: at 0.75, moving from 1.7 to 1.8
    // passes because floor(1.05) is greater than floor(0.95). Other exit times are thresholds that
    // stay reached as time grows, so a condition may become true later.
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        // A looping state offers an exit time below 1 once in every pass.
        if (loops && t.exitTime < 1.f)
            return std::floor(now - t.exitTime) > std::floor(prevNormalized - t.exitTime) || now == t.exitTime;
        return now >= t.exitTime;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            const bool any = t.from.empty();
            if (pass == 0 ? !any : (any || t.from != current.name)) continue;
            // Without this, an any-state transition on a bool that stays true could restart its
            // own target again and again.
            if (any && !t.canTransitionToSelf && t.to == current.name) continue;
            if (!exitReached(t) || !ConditionsHold(t)) continue;
            if (controller_->StateIndex(t.to) < 0) {
                ReportOnce("state:" + t.to, "Animator on \"" + gameObject().name + "\": transition to \"" + t.to +
                                                "\", which is not a state");
                // Skips only this transition, so a later one in the list can still be taken.
                continue;
            }
            StartTransition(t);
            return true;
        }
    }
    return false;
}

void Animator::StartTransition(const AnimatorTransition& t) {
    const int target = controller_ ? controller_->StateIndex(t.to) : -1;
    if (target < 0) {
        ReportOnce("state:" + t.to, "Animator on \"" + gameObject().name + "\": state \"" + t.to + "\" does not exist");
        return;
    }
    // Runs after the target check, so a transition to an unknown state leaves its triggers set.
    ConsumeTriggers(t);
    // No duration means a cut: the target replaces the current state at once. The offset is passed
    // on as seconds, unlike Play's normalized time.
    if (t.duration <= 0.f) {
        inTransition_ = false;
        Enter(current_, target, t.offset);
        return;
    }
    // The source keeps running in current_ until Advance sees the fade end and copies next_ over
    // it.
    Enter(next_, target, t.offset);
    inTransition_ = true;
    transitionTime_ = 0.f;
    transitionDuration_ = t.duration;
}

// Poses the times as they stand and moves nothing. A state without a clip writes no pose of its
// own.
void Animator::WritePose() {
    const auto clipOf = [&](const Playing& p) -> const AnimationClip* {
        return p.state < 0 ? nullptr : controller_->states[static_cast<std::size_t>(p.state)].clip.get();
    };
    const AnimationClip* a = clipOf(current_);
    if (!inTransition_) {
        if (a) a->Sample(gameObject(), current_.time);
        return;
    }
    const AnimationClip* b = clipOf(next_);
    std::vector<PoseValue> from, to;
    if (a) a->Evaluate(current_.time, from);
    if (b) b->Evaluate(next_.time, to);
    // The weight is the elapsed share of the fade: 0.1 s into 0.4 s gives 0.25. It is 0 in the
    // update that starts a transition, because StartTransition has just reset the clock.
    ApplyPose(gameObject(), BlendPoses(from, to, transitionDuration_ > 0.f ? transitionTime_ / transitionDuration_ : 1.f));
}

}  // namespace engine
