#pragma once
// GesturePrimitive<Self>: what the gesture classes share on top of TutorialPrimitiveBase: typed
// fluent forms returning the gesture's own class, the one tween handle, and the helpers that put
// the finger on its spot, follow or adopt a parent transform and run a plain number tween over the
// length of one pass of the finger's clip (so step callbacks fall at the end of each visible pass).
#include <utility>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"
#include "engine/tween/tween.hpp"
#include "engine/tween/tweens.hpp"
#include "toolkit/tutorials/finger_utils.hpp"
#include "toolkit/tutorials/tutorial_primitive_base.hpp"

namespace Zorv_Tutorials {

template <class Self>
class GesturePrimitive : public TutorialPrimitiveBase {
public:
    engine::Tween tween;
    // The transform the finger follows or is attached to (see each gesture's SetParent).
    engine::Ref<engine::Transform> parent;

    using TutorialPrimitiveBase::OnComplete;
    using TutorialPrimitiveBase::OnPause;
    using TutorialPrimitiveBase::OnStart;
    using TutorialPrimitiveBase::OnStepComplete;
    using TutorialPrimitiveBase::OnUpdate;
    using TutorialPrimitiveBase::SetDelay;
    using TutorialPrimitiveBase::SetLoops;

    Self& OnComplete(Callback callback) { return TutorialPrimitiveBase::OnComplete<Self>(std::move(callback)); }
    Self& OnStart(Callback callback) { return TutorialPrimitiveBase::OnStart<Self>(std::move(callback)); }
    Self& OnPause(Callback callback) { return TutorialPrimitiveBase::OnPause<Self>(std::move(callback)); }
    Self& OnUpdate(Callback callback) { return TutorialPrimitiveBase::OnUpdate<Self>(std::move(callback)); }
    Self& OnStepComplete(Callback callback) { return TutorialPrimitiveBase::OnStepComplete<Self>(std::move(callback)); }
    Self& SetDelay(float seconds) { return TutorialPrimitiveBase::SetDelay<Self>(seconds); }
    // -1 loops without end.
    Self& SetLoops(int cycles, engine::LoopType type = engine::LoopType::Restart) {
        return TutorialPrimitiveBase::SetLoops<Self>(cycles, type);
    }

    void Kill() override { FingerUtils::KillAndClear(tween); }
    // Freezes the finger's clip; the tween runs on, so its steps and completion still come.
    void Pause() override {
        if (Finger* hand = finger.get()) hand->Pause();
    }
    void Complete() override {
        Kill();
        StartCallbacks(onCompleteCallbacks);
    }

    void SetFinger(Finger* value) override {
        TutorialPrimitiveBase::SetFinger(value);
        if (adoptOnFinger_) AdoptParent();
    }

protected:
    void PlaceFinger(const engine::Vector3& position) {
        if (Finger* hand = finger.get()) hand->transform().SetPosition(position);
    }

    // A number tween from 0 to 1 that moves nothing, with the settings bundle.
    void StartNumberTween(const engine::Vector3& position, float seconds) {
        Kill();
        PlaceFinger(position);
        tween = engine::Tweens::Value<float>(Owner(), 0.f, 1.f, seconds, [](const float&) {});
        tParams().ApplyTo(tween);
    }

    // An update callback that puts the finger at the parent's position (left alone once the
    // parent is gone).
    void FollowParent() {
        std::weak_ptr<TutorialPrimitiveBase> self = weak_from_this();
        engine::Ref<engine::Transform> target = parent;
        onUpdateCallbacks.push_back([self, target] {
            auto primitive = self.lock();
            if (!primitive || !target) return;
            if (Finger* hand = primitive->finger.get()) hand->transform().SetPosition(target->position());
        });
    }

    // Makes the finger a child of the parent now, or as soon as the finger is set.
    void AdoptParent() {
        Finger* hand = finger.get();
        adoptOnFinger_ = hand == nullptr;
        if (hand && parent) hand->transform().SetParent(parent.get());
    }

private:
    bool adoptOnFinger_ = false;
};

}  // namespace Zorv_Tutorials
