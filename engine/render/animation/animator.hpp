#pragma once
// Animator: plays an AnimatorController on its object: one layer (0) of states whose clips pose
// the object tree, moved between states by transitions on parameters.
//
//   auto& animator = panel.AddComponent<engine::Animator>();
//   animator.SetController(controller);
//   animator.SetTrigger("Show");                 // or SetTrigger(Animator::StringToHash("Show"))
//   if (animator.GetCurrentAnimatorStateInfo(0).IsName("Shown")) ...
//
// Each frame, after Tick and before tweens, every active and enabled animator advances by
// Time::deltaTime() (or unscaledDeltaTime() in UnscaledTime mode) times `speed` times the state's
// speed, fires the events its clip passed, takes the first transition whose conditions hold
// (any-state transitions first, then the current state's, in the order added) and writes the pose.
// A state entered this frame (by a transition or Play) is posed at its start time without
// advancing. A trigger stays set until a transition that tests it is taken or ResetTrigger clears
// it. During a cross-fade (duration > 0) both states advance and their poses blend; no other
// transition starts until it ends.
//
// Activation enters the default state at time 0; parameters keep their values across
// deactivation. Unknown parameters, states and layers other than 0 log a warning once per name
// and change nothing. Times in seconds; normalized times count passes of the clip (1.5 is half way
// through the second pass; a clip that does not loop holds its last frame past 1).
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/animation/animation_event_table.hpp"
#include "engine/render/animation/animator_controller.hpp"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "Base Layer.<name>"
    float normalizedTime = 0.f;
    float length = 0.f;  // seconds of the clip
    float speed = 1.f;
    bool loop = false;
    // True for the state's short name or its "Base Layer.<name>" path.
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    // Marks "play from where it is": Play of the current state keeps its time, another starts at 0.
    static constexpr float kKeepTime = -1e30f;

    // The same 32-bit hash for a name in every run.
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // --- parameters ---
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    // True while a trigger is set and not yet consumed.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // --- states ---
    // Jumps to a state now (cancelling a cross-fade); normalizedTime in passes of its clip.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = 0, float normalizedTime = kKeepTime);
    // Cross-fades to a state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration, int layer = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of a cross-fade; the current state's info when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;

    AnimationEventTable& events() { return events_; }

    // Advances by `deltaSeconds` of animator time (already scaled by `speed`); the frame system
    // calls it, tests and tools may too.
    void Advance(float deltaSeconds);
    // The frame system's step: reads the clock for the update mode.
    void FrameUpdate();

    void OnActivate() override;
    void OnDeactivate() override;
    void OnTeardown() override;

private:
    struct Param {
        AnimatorParameter def;
        int hash = 0;
        float f = 0.f;
        int i = 0;
        bool b = false;  // bools and triggers
    };
    struct Playing {
        int state = -1;       // index into controller states
        float time = 0.f;     // seconds since the state started, state speed applied
        bool fresh = false;   // entered this frame: posed at its start without advancing
        bool firstPass = true; // the next event pass includes its start time
    };

    Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what);
    const Param* FindParam(std::string_view name, AnimatorParameterType type, const char* what) const;
    Param* FindParam(int hash, AnimatorParameterType type, const char* what);
    const Param* FindParam(int hash, AnimatorParameterType type, const char* what) const;
    void ReportOnce(const std::string& key, const std::string& text) const;
    bool CheckLayer(int layer) const;

    void ResetParameters();
    void EnterDefault();
    void Enter(Playing& slot, int state, float seconds);
    float StateLength(int state) const;
    float StateSpeed(int state) const;
    float Normalized(const Playing& p) const;
    void AdvanceState(Playing& p, float delta);
    bool TryTransitions(float prevNormalized);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void StartTransition(const AnimatorTransition& t);
    void WritePose();
    AnimatorStateInfo InfoOf(const Playing& p) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    AnimationEventTable events_;
    Playing current_;
    Playing next_;
    bool inTransition_ = false;
    float transitionTime_ = 0.f;
    float transitionDuration_ = 0.f;
    bool rewindOnActivate_ = false;
    std::uint64_t entries_ = 0;  // states entered so far, to notice a Play from an event handler
    std::vector<AnimationEvent> pendingEvents_;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
