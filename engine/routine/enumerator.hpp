#pragma once
// IEnumerator: the engine-style enumerator that every routine is. A host calls MoveNext() to run
// the routine up to its next pause; while it returns true, Current() says what the routine waits on
// (see yield.hpp); false means the routine has ended. C++20 coroutines (Routine) write most
// routines; a class deriving from IEnumerator writes the rest, and the two nest freely.
//
// A failure inside MoveNext() leaves it as an exception: a RoutineScheduler catches and logs it and
// stops that routine; code that steps enumerators by hand catches per step itself.
//
// Reset() rewinds the enumerator where that makes sense (a timer that starts counting again). The
// default, and Routine's, throws std::logic_error: a coroutine cannot be rewound.
#include "engine/routine/yield.hpp"

namespace engine {

class IEnumerator {
public:
    virtual ~IEnumerator() = default;

    virtual bool MoveNext() = 0;
    // Only meaningful after MoveNext() returned true.
    virtual Yield Current() const = 0;
    virtual void Reset();
};

}  // namespace engine
