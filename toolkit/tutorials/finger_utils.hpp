#pragma once
// FingerUtils: the lengths of the finger's measured clips, the clip-playing routine, safe tween
// kills and small copy and shuffle helpers shared by the finger tutorials.
//
// The length statics are seconds, read from the finger's skeleton data by Init (FingerManager::Init
// calls it); they read 0 before, for a missing skeleton and for a missing clip, so tutorials then
// run with zero-length tweens. INFINITY_SECONDS is the length of a tween meant to run without end.
//
// Static state: the lengths below (main thread only); ResetForTests sets them back to 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector3.hpp"
#include "engine/render/animation/skeleton_animation.hpp"
#include "engine/render/animation/skeleton_data.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace Zorv_Tutorials {

class FingerUtils {
public:
    static inline float SWIPE_ANIM_LEENGTH = 0.f;    // "Swipe_Up"
    static inline float TAP_ANIM_LENGTH = 0.f;       // "Tap"
    static inline float TAP_DOWN_ANIM_LENGTH = 0.f;  // "Tap_Down"
    static inline float TAP_UP_ANIM_LENGTH = 0.f;    // "Tap_Up"
    static inline float SHAKE_ANIM_LENGTH = 0.f;     // "Shake"
    static inline float ZOOM_ANIM_LENGTH = 0.f;      // "Zoom_In"
    static inline float DOUBLE_TAP_ANIM_LENGTH = 0.f;  // "Double_Tap"
    static inline float TWIST_ANIM_LENGTH = 0.f;     // "Twist_ClockWise"
    static inline float POINT_ANIM_LENGTH = 0.f;     // "Point_Up"
    static inline float WIPE_ANIM_LENGTH = 0.f;      // "Wipe"
    // INFINITY itself is a macro of the C library, hence the longer name.
    static constexpr float INFINITY_SECONDS = 1000.f;

    // Fills the ten lengths from the named clips.
    static void Init(const engine::SkeletonData* skeletonData);
    // The named clip's duration; 0 (logged) without skeleton data or for a missing clip.
    static float GetAnimLength(const engine::SkeletonData* skeletonData, const std::string& name);

    // Plays clip1 on track 0 (looping only when `loop` and there is no clip2), then queues clip2
    // after one pass of it (looping when `loop`). With `delay`, waits a random real time between
    // delayFrom and delayTo seconds first and plays both without looping. No animation: logged.
    static void SetSkeletonAnimation(engine::SkeletonAnimation* animation, const std::string& clip1,
                                     const std::string& clip2, bool delay, float delayFrom, float delayTo, bool loop);
    // Sets the clip on the track and jumps to a random point of it.
    static std::shared_ptr<engine::TrackEntry> SetAnimationAtRandomFrame(engine::SkeletonAnimation& state, int track,
                                                                          const std::string& name, bool loop);

    // Kills an active tween without completing it and clears the handle.
    static void KillAndClear(engine::Tween& tween);
    // Completes an active sequence first (its completion event fires when its loops are finite),
    // then kills it and clears the handle.
    static void KillAndClear(engine::Sequence& sequence);

    // Shallow copies of the same length and order (the points of a point list are copied).
    template <class T>
    static std::vector<T> Copy(const std::vector<T>& list) {
        return list;
    }
    template <class T>
    static std::vector<T> CopyArray(const std::vector<T>& array) {
        return array;
    }
    template <class T>
    static std::vector<T> CopyList(const std::vector<T>& list) {
        return list;
    }
    // Fisher-Yates from the end, drawing from engine::Random; the input is left alone.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list);

    static void ResetForTests();
};

}  // namespace Zorv_Tutorials

#include "engine/core/random.hpp"

template <class T>
std::vector<T> Zorv_Tutorials::FingerUtils::Shuffle(const std::vector<T>& list) {
    std::vector<T> copy = list;
    for (int n = static_cast<int>(copy.size()); n >= 1; --n) {
        const int i = engine::Random::Range(0, n);
        std::swap(copy[static_cast<std::size_t>(n - 1)], copy[static_cast<std::size_t>(i)]);
    }
    return copy;
}
