/*
 * Reads clip durations from the skeleton data into static fields, which the gestures use as tween
 * lengths, and plays clips on the finger's animation. Init has to run before a gesture creates its
 * tween, because the length is read at that moment. The two KillAndClear overloads differ on
 * purpose: tweens end silently, sequences are completed.
 */
#include "toolkit/tutorials/finger_utils.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/tween/tweens.hpp"

namespace Zorv_Tutorials {

// One clip stands for its whole family: Swipe_Up for the four directions, Zoom_In for both zooms.
// A sibling clip of another duration would put step callbacks out of time with the visible pass. A
// null skeleton logs an error for each of the ten reads.
void FingerUtils::Init(const engine::SkeletonData* skeletonData) {
    SWIPE_ANIM_LEENGTH = GetAnimLength(skeletonData, "Swipe_Up");
    TAP_ANIM_LENGTH = GetAnimLength(skeletonData, "Tap");
    TAP_DOWN_ANIM_LENGTH = GetAnimLength(skeletonData, "Tap_Down");
    TAP_UP_ANIM_LENGTH = GetAnimLength(skeletonData, "Tap_Up");
    SHAKE_ANIM_LENGTH = GetAnimLength(skeletonData, "Shake");
    ZOOM_ANIM_LENGTH = GetAnimLength(skeletonData, "Zoom_In");
    DOUBLE_TAP_ANIM_LENGTH = GetAnimLength(skeletonData, "Double_Tap");
    TWIST_ANIM_LENGTH = GetAnimLength(skeletonData, "Twist_ClockWise");
    POINT_ANIM_LENGTH = GetAnimLength(skeletonData, "Point_Up");
    WIPE_ANIM_LENGTH = GetAnimLength(skeletonData, "Wipe");
}

float FingerUtils::GetAnimLength(const engine::SkeletonData* skeletonData, const std::string& name) {
    if (!skeletonData) {
        engine::Log::Error("Finger Manager Is Not Initialised. Call  \"FingerManager.Init()\" in the main thread once");
        return 0.f;
    }
    const engine::SkeletonClip* clip = skeletonData->FindAnimation(name);
    if (!clip) {
        engine::Log::Warning("FingerUtils: the finger has no clip \"" + name + "\"; its length reads 0");
        return 0.f;
    }
    return clip->duration;
}

void FingerUtils::SetSkeletonAnimation(engine::SkeletonAnimation* animation, const std::string& clip1,
                                       const std::string& clip2, bool delay, float delayFrom, float delayTo,
                                       bool loop) {
    if (!animation) {
        engine::Log::Error("SetAnimation: Anim is null");
        return;
    }
    if (delay) {
        const float wait = engine::Random::Range(delayFrom, delayTo);
        // The animation may be gone when the wait ends, so the call keeps a Ref and not the raw
        // pointer. The inner call passes delay as false, so it plays at once and does not wait
        // again.
        engine::Ref<engine::SkeletonAnimation> target(animation);
        engine::Tweens::DelayedCall(
            animation, wait,
            [target, clip1, clip2] { SetSkeletonAnimation(target.get(), clip1, clip2, false, 0.f, 0.f, false); },
            true);
        return;
    }
    // Without a first clip nothing plays, even when clip2 is given.
    if (clip1.empty()) return;
    // A looping first clip would not give way to the second after one pass. With Tap_Down,
    // Tap_Down_Idle and loop true, the press plays once and the idle clip repeats.
    animation->SetAnimation(0, clip1, loop && clip2.empty());
    if (!clip2.empty()) animation->AddAnimation(0, clip2, loop, 0.f);
}

std::shared_ptr<engine::TrackEntry> FingerUtils::SetAnimationAtRandomFrame(engine::SkeletonAnimation& state, int track,
                                                                            const std::string& name, bool loop) {
    std::shared_ptr<engine::TrackEntry> entry = state.SetAnimation(track, name, loop);
    // For a clip of 0.6 s a draw of 0.45 starts it three quarters of the way through.
    if (entry) entry->trackTime = engine::Random::Range(0.f, entry->duration());
    return entry;
}

void FingerUtils::KillAndClear(engine::Tween& tween) {
    // Passing false keeps completion callbacks from firing, so stopping a gesture does not start
    // the next one in its chain.
    if (tween.IsActive()) tween.Kill(false);
    tween = engine::Tween();
}

void FingerUtils::KillAndClear(engine::Sequence& sequence) {
    // Completion callbacks run inside this call, while the handle still refers to the sequence.
    if (sequence.IsActive()) sequence.Kill(true);
    sequence = engine::Sequence();
}

void FingerUtils::ResetForTests() {
    SWIPE_ANIM_LEENGTH = TAP_ANIM_LENGTH = TAP_DOWN_ANIM_LENGTH = TAP_UP_ANIM_LENGTH = 0.f;
    SHAKE_ANIM_LENGTH = ZOOM_ANIM_LENGTH = DOUBLE_TAP_ANIM_LENGTH = TWIST_ANIM_LENGTH = 0.f;
    POINT_ANIM_LENGTH = WIPE_ANIM_LENGTH = 0.f;
}

}  // namespace Zorv_Tutorials
