/*
 * Chains gesture primitives through their completion callbacks and drives them with one pooled
 * finger. Build links each primitive to the next and the last one to AddLoop, which either starts
 * the first again or ends the run in Complete; a lone primitive leads to Stop instead. Play takes
 * a new finger if the old one was given back, while Hide, Show, Pause and NextStep act only as
 * long as OwnFinger returns one.
 */
#include "toolkit/tutorials/finger_tutorial.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/tween/tweens.hpp"
#include "toolkit/tutorials/finger_manager.hpp"
#include "toolkit/tutorials/finger_utils.hpp"

namespace Zorv_Tutorials {

// Build is not called here, so primitiveList stays empty and Play, Stop, Hide and OnUpdate return
// at their first test.
std::shared_ptr<FingerTutorial> FingerTutorial::Create() { return std::make_shared<FingerTutorial>(Token{}); }

std::shared_ptr<FingerTutorial> FingerTutorial::Create(PrimitivePtr primitive) {
    return Create(std::vector<PrimitivePtr>{std::move(primitive)});
}

std::shared_ptr<FingerTutorial> FingerTutorial::Create(TutorialPrimitiveBase& primitive) {
    return Create(primitive.shared_from_this());
}

std::shared_ptr<FingerTutorial> FingerTutorial::Create(std::vector<PrimitivePtr> primitives) {
    if (primitives.empty()) throw std::invalid_argument("FingerTutorial: the primitive array is empty");
    for (const PrimitivePtr& p : primitives) {
        if (!p) throw std::invalid_argument("FingerTutorial: a primitive of the array is missing");
    }
    // Build needs weak_from_this and shared_from_this, which work only once a shared_ptr owns the
    // object, so this wiring cannot move into the constructor.
    auto tutorial = std::make_shared<FingerTutorial>(Token{});
    tutorial->Build(std::move(primitives));
    return tutorial;
}

void FingerTutorial::Build(std::vector<PrimitivePtr> primitives) {
    primitiveList = std::move(primitives);
    firstPrimitive = primitiveList.front();
    TakeFinger();
    // The callbacks live in primitives that this tutorial owns; a shared pointer in them would
    // form a cycle and the tutorial would never be freed.
    std::weak_ptr<FingerTutorial> self = weak_from_this();
    if (primitiveList.size() >= 2) {
        // With three primitives i takes 0 and 1: the first starts the second, the second starts
        // the third, and the third gets the AddLoop callback below.
        for (std::size_t i = 0; i + 1 < primitiveList.size(); ++i) {
            std::weak_ptr<TutorialPrimitiveBase> next = primitiveList[i + 1];
            primitiveList[i]->onCompleteCallbacks.push_back([self, next] {
                auto tutorial = self.lock();
                auto primitive = next.lock();
                if (tutorial && primitive) tutorial->PlayPrimitive(primitive);
            });
        }
        lastPrimitive = primitiveList.back();
        lastPrimitive->onCompleteCallbacks.push_back([self] {
            if (auto tutorial = self.lock()) tutorial->AddLoop();
        });
    } else {
        firstPrimitive->onCompleteCallbacks.push_back([self] {
            if (auto tutorial = self.lock()) tutorial->Stop();
        });
    }
    FingerManager::Add(shared_from_this());
}

// When the pool has none free, released_ becomes true, so OwnFinger gives null and the next Play
// asks again. The null also goes to the primitives, so none keeps a finger from an earlier run.
void FingerTutorial::TakeFinger() {
    Finger* taken = FingerManager::GetAvaliableFinger();
    finger = taken;
    released_ = taken == nullptr;
    if (taken) taken->holder = shared_from_this();
    for (const PrimitivePtr& p : primitiveList) p->SetFinger(taken);
}

void FingerTutorial::ReleaseFinger() {
    if (released_) return;
    // Set before the release, so a second or nested call returns early and cannot release a finger
    // that has since gone to another tutorial.
    released_ = true;
    // Release lets go of the finger's hold on this tutorial; the caller keeps it alive.
    if (Finger* hand = finger.get()) hand->Release();
}

void FingerTutorial::PlayPrimitive(const PrimitivePtr& primitive) {
    // Recorded before Play, so Hide, Pause and NextStep always address the step that is running.
    activePrimitive = primitive;
    primitive->Play();
}

FingerTutorial& FingerTutorial::Play() {
    if (primitiveList.empty()) return *this;
    auto keep = shared_from_this();
    if (released_) TakeFinger();
    Finger* hand = OwnFinger();
    if (!hand) return *this;
    FingerUtils::KillAndClear(hideFingerTween);
    // A replay in mid-chain ends the current step first; otherwise its tween would run beside the
    // first primitive's.
    if (activePrimitive) activePrimitive->Kill();
    PlayPrimitive(firstPrimitive);
    hand->Resume();
    isPlaying = true;
    return *this;
}

FingerTutorial& FingerTutorial::Stop() {
    if (primitiveList.empty()) return *this;
    // ReleaseFinger can drop the last shared reference to this tutorial, and isPlaying is still
    // written after it.
    auto keep = shared_from_this();
    FingerUtils::KillAndClear(hideFingerTween);
    // The tweens die before the finger goes back, so none of them moves a hand that another
    // tutorial may have taken. OnCompleteCallbacks do not run on this path.
    for (const PrimitivePtr& p : primitiveList) p->Kill();
    ReleaseFinger();
    isPlaying = false;
    return *this;
}

// Keeps the finger and activePrimitive, so Show can play the same step again.
FingerTutorial& FingerTutorial::Hide() {
    if (primitiveList.empty()) return *this;
    Finger* hand = OwnFinger();
    if (!hand) return *this;
    hand->Hide();
    if (activePrimitive) activePrimitive->Kill();
    FingerUtils::KillAndClear(hideFingerTween);
    std::weak_ptr<FingerTutorial> self = weak_from_this();
    // This tween moves nothing and serves as a clock for onUpdateCallback. The callback is copied
    // before the call, because it may replace the stored one through OnUpdate while it runs.
    hideFingerTween = engine::Tweens::Value<float>(hand, 0.f, 1.f, FingerUtils::INFINITY_SECONDS, [self](const float&) {
        auto tutorial = self.lock();
        if (!tutorial || !tutorial->onUpdateCallback) return;
        Callback callback = tutorial->onUpdateCallback;
        callback();
    });
    hideFingerTween.SetLoops(-1).SetEase(engine::Ease::Linear);
    isPlaying = false;
    return *this;
}

FingerTutorial& FingerTutorial::Show() {
    FingerUtils::KillAndClear(hideFingerTween);
    Finger* hand = OwnFinger();
    if (!hand) return *this;
    hand->Show();
    if (activePrimitive) activePrimitive->Play();
    isPlaying = true;
    return *this;
}

FingerTutorial& FingerTutorial::Pause() {
    FingerUtils::KillAndClear(hideFingerTween);
    Finger* hand = OwnFinger();
    if (!hand) return *this;
    if (activePrimitive) activePrimitive->Pause();
    hand->Pause();
    isPlaying = false;
    return *this;
}

FingerTutorial& FingerTutorial::NextStep() {
    FingerUtils::KillAndClear(hideFingerTween);
    if (!OwnFinger() || !activePrimitive) return *this;
    auto keep = shared_from_this();
    // The completion callback assigns activePrimitive while Complete is still running, so the call
    // goes through a local copy.
    PrimitivePtr active = activePrimitive;
    active->Complete();
    return *this;
}

FingerTutorial& FingerTutorial::OnComplete(Callback callback) {
    OnCompleteCallbacks.push_back(std::move(callback));
    return *this;
}

FingerTutorial& FingerTutorial::OnUpdate(Callback callback) {
    if (primitiveList.empty()) return *this;
    // Each primitive receives a copy, so the move into onUpdateCallback has to come after this
    // loop.
    for (const PrimitivePtr& p : primitiveList) p->onUpdateCallbacks.push_back(callback);
    onUpdateCallback = std::move(callback);
    return *this;
}

FingerTutorial& FingerTutorial::OnStepComplete(Callback) { return *this; }

FingerTutorial& FingerTutorial::SetLoops(int passes) {
    loops = passes;
    return *this;
}

// loops holds the passes left. Starting from 2, the first pass leaves 1 and replays the chain, and
// the second leaves 0 and completes. Zero or a negative value still gives one pass, since the test
// comes after the pass has run.
void FingerTutorial::AddLoop() {
    loops -= 1;
    if (loops <= 0) {
        if (activePrimitive) activePrimitive->Kill();
        Complete();
        return;
    }
    PlayPrimitive(firstPrimitive);
}

void FingerTutorial::Complete() {
    auto keep = shared_from_this();
    FingerUtils::KillAndClear(hideFingerTween);
    // The finger is back in the pool before the callbacks run, so a callback can start another
    // tutorial with it.
    ReleaseFinger();
    RunCallbacks(OnCompleteCallbacks);
    isPlaying = false;
}

}  // namespace Zorv_Tutorials
