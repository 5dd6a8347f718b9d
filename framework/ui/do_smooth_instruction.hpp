#pragma once
// Zorv::DoSmoothInstruction: a small routine that moves a float, or a three-component value, towards
// a target at a constant rate and reports every step. It is an engine::IEnumerator: start it on a
// component, which steps it once at once and then once per frame until it finishes or the host
// goes away (or deactivates).
//
//   auto grow = std::make_shared<Zorv::DoSmoothInstruction>(0.f, 1.f, 0.25f, [panel](float s) {
//       if (panel) panel->transform().SetLocalScale({s, s, 1});
//   });
//   grow->SetUnscaleTime(true).OnComplete([] { ... });
//   host.StartRoutine(grow);
//
// The rate is fixed from the first pass: |target - start| / duration units per second (a vector
// moves along the straight line). A duration of 0 or less means no movement: the value is at its
// target in the first step. Loops: SetLoop(n) gives n passes (0 and 1 both mean one), -1 endless;
// a yoyo pass goes back the other way, a plain one jumps back to the start. Fluent setters return
// the object itself. Units: seconds of game time, or real time with SetUnscaleTime(true).
#include <functional>
#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/routine/enumerator.hpp"

namespace Zorv {

class DoSmoothInstruction : public engine::IEnumerator {
public:
    engine::Vector3 startValue;  // where the current pass started
    engine::Vector3 current;     // the value now
    engine::Vector3 target;      // where the current pass ends
    float multiplier = 0.f;      // units per second; 0: no movement
    bool likeVector = false;     // move all three components (else the first only)
    bool unscaledTime = false;
    int loopCount = 0;           // further passes; -1 for ever
    bool likeYoyo = false;
    std::vector<std::function<void()>> complete;     // called once after the last pass
    std::function<void(float)> changeFloat;          // told the first component after every step
    std::function<void(engine::Vector3)> changeVector;  // told the whole value after every step

    DoSmoothInstruction(float current, float target, float duration, std::function<void(float)> onChange);
    DoSmoothInstruction(engine::Vector3 current, engine::Vector3 target, float duration,
                        std::function<void(engine::Vector3)> onChange);

    DoSmoothInstruction& SetUnscaleTime(bool unscale);
    DoSmoothInstruction& OnComplete(std::function<void()> action);
    // Runs from the target to the start instead (the start of later passes is not changed).
    DoSmoothInstruction& From();
    DoSmoothInstruction& SetLoop(int loopCount = -1, bool likeYoyo = false);

    // One step; false once the last pass has completed.
    bool MoveNext() override;
    engine::Yield Current() const override { return engine::Yield::NextFrame(); }

private:
    bool finished_ = false;
};

}  // namespace Zorv
