#pragma once
// Sequence: a tween that plays other tweens on one timeline. Make one with Tweens::CreateSequence,
// then place tweens before it first updates:
//   Sequence s = Tweens::CreateSequence(this);
//   s.Append(Tweens::Scale(transform(), 1.2f, 0.2f))   // at the current end (0)
//    .Join(Tweens::Move(transform(), {0, 1, 0}, 0.2f))  // same start as the last placed tween
//    .AppendInterval(0.5f)
//    .AppendCallback([] { Log::Info("half way"); })
//    .Append(Tweens::Scale(transform(), 1.f, 0.2f));
//   s.SetLoops(2, LoopType::Yoyo);
// Times are seconds on the sequence's timeline. A placed tween is driven by the sequence (its own
// delay, loops and ease still apply; an endless one plays once) and reads its start value when
// the timeline reaches it, so tweens appended one after another on the same property chain.
// Set a tween up completely before placing it. A sequence's own ease defaults to Linear.
// Sequences nest: a sequence placed in another one is driven like any tween.
#include <functional>

#include "engine/tween/tween.hpp"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(Tween tween);
    // At the start time of the tween placed last (0 when none was).
    Sequence& Join(Tween tween);
    // At `atSeconds` from the start of the timeline.
    Sequence& Insert(float atSeconds, Tween tween);
    // Runs when the timeline passes its time (and again, backwards, in a yoyo loop).
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);
    // Empty time at the end, or at the start (moving everything placed so far later).
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);

private:
    friend class Tweens;
    explicit Sequence(Tween handle) : Tween(handle) {}
};

}  // namespace engine
