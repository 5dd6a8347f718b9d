#pragma once
// FingerTutorial: shows a child what to do. An animated hand (a finger from the pool) plays a
// chain of gesture primitives one after another, and the whole chain a set number of passes.
//
//   FingerManager::Init();                                   // once in the scene
//   auto tutorial = FingerTutorial::Create(std::make_shared<Tap>(button.position(), false)->SetLoops(-1));
//   tutorial->OnUpdate([] { if (touched) ... });            // also runs while the hand is hidden
//   tutorial->Play();
//   ...
//   tutorial->Hide();   // or Show(), Stop()
//
// One primitive: the tutorial stops by itself when the primitive completes (after its own loops);
// its passes and OnComplete callbacks are not used. A chain of two or more: each primitive's
// completion starts the next; the last one counts a pass (SetLoops(n): n passes, at least one),
// and after the last pass the tutorial completes: the finger goes back to the pool and the
// OnComplete callbacks run.
//
// Lifetime: make tutorials with Create; the caller may keep the shared handle or not. While a
// tutorial occupies its finger, the finger keeps it alive, so a tutorial played and dropped still
// runs to its end. A tutorial that released its finger (stopped or completed) takes a free one
// from the pool again when played, so two tutorials never drive one hand. Every tween a tutorial
// or its primitives start is owned by the finger and dies with it, without callbacks.
#include <memory>
#include <vector>

#include "engine/tween/tween.hpp"
#include "toolkit/tutorials/finger.hpp"
#include "toolkit/tutorials/tutorial_primitive_base.hpp"

namespace Zorv_Tutorials {

class FingerTutorial : public std::enable_shared_from_this<FingerTutorial> {
public:
    using PrimitivePtr = std::shared_ptr<TutorialPrimitiveBase>;

    CallbackList OnCompleteCallbacks;
    int loops = 1;
    engine::Ref<Finger> finger;
    PrimitivePtr activePrimitive;
    PrimitivePtr firstPrimitive;
    PrimitivePtr lastPrimitive;
    bool isPlaying = false;
    engine::Tween hideFingerTween;
    Callback onUpdateCallback;
    std::vector<PrimitivePtr> primitiveList;

    // An empty tutorial: one pass, no primitives, no finger; none of its operations does anything.
    static std::shared_ptr<FingerTutorial> Create();
    static std::shared_ptr<FingerTutorial> Create(PrimitivePtr primitive);
    // The primitive must be shared-owned (made with std::make_shared); std::bad_weak_ptr otherwise.
    static std::shared_ptr<FingerTutorial> Create(TutorialPrimitiveBase& primitive);
    // An empty array is an argument error (std::invalid_argument).
    static std::shared_ptr<FingerTutorial> Create(std::vector<PrimitivePtr> primitives);

    FingerTutorial(const FingerTutorial&) = delete;
    FingerTutorial& operator=(const FingerTutorial&) = delete;
    ~FingerTutorial() = default;

    FingerTutorial& Play();
    FingerTutorial& Stop();
    FingerTutorial& Hide();
    FingerTutorial& Show();
    FingerTutorial& Pause();
    FingerTutorial& NextStep();
    FingerTutorial& OnComplete(Callback callback);
    // Added to every primitive's update callbacks; the last one given also runs while hidden.
    FingerTutorial& OnUpdate(Callback callback);
    // Accepted and not used.
    FingerTutorial& OnStepComplete(Callback callback);
    FingerTutorial& SetLoops(int passes);

    bool IsPlaying() const { return isPlaying; }
    Finger* FingerTransform() const { return finger.get(); }
    // True once the tutorial gave its finger back to the pool (stopped or completed).
    bool releasedFinger() const { return released_; }

private:
    struct Token {};

public:
    explicit FingerTutorial(Token) {}

private:
    void Build(std::vector<PrimitivePtr> primitives);
    void PlayPrimitive(const PrimitivePtr& primitive);
    void AddLoop();
    void Complete();
    // Takes a finger from the pool for this tutorial and hands it to every primitive.
    void TakeFinger();
    void ReleaseFinger();
    // The finger while this tutorial holds it.
    Finger* OwnFinger() const { return released_ ? nullptr : finger.get(); }

    bool released_ = false;
};

}  // namespace Zorv_Tutorials
