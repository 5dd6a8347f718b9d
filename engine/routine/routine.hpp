#pragma once
// Routine: the return type of a C++20 coroutine that is a routine. Write the body with co_yield
// (see yield.hpp for what can be yielded) and start it on a host:
//
//   Routine Blink(Ref<SpriteRenderer> sprite, int times) {
//       for (int i = 0; i < times; ++i) {
//           if (!sprite) co_return;
//           sprite->SetEnabled(i % 2 == 0);
//           co_yield WaitForSeconds{0.25f};
//       }
//   }
//   StartRoutine(Blink(sprite, 6));
//
// A Routine is an IEnumerator: MoveNext() runs the body up to its next co_yield (the body does not
// start before the first MoveNext) and returns false once the body has returned. A failure thrown by
// the body leaves MoveNext() as that exception; the routine has ended afterwards. Reset() throws
// std::logic_error. Routines are move-only; a moved-from Routine is empty and ends at once.
//
// Lifetimes: the coroutine keeps its parameters for as long as it runs, so routines take parameters
// by value (Refs for engine objects, never references or raw pointers to things that may go first).
// A member-function routine may use `this` when it is started on that same component: the scheduler
// drops a routine whose host was torn down before it would resume. A lambda with captures must not
// be a coroutine: the lambda object dies at the end of the full expression that calls it, and its
// captures with it; pass what it needs as parameters instead.
#include <coroutine>
#include <exception>

#include "engine/routine/enumerator.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/routine/yield.hpp"

namespace engine {

class Routine final : public IEnumerator {
public:
    struct promise_type {
        Yield current;
        std::exception_ptr failure;
        bool resuming = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Yield value) {
            current = std::move(value);
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() override;

    bool MoveNext() override;
    Yield Current() const override;
    void Reset() override;

    // False for a default or moved-from Routine.
    bool IsValid() const { return static_cast<bool>(handle_); }
    // True once the body has returned or failed (and for an empty Routine).
    bool IsDone() const { return !handle_ || handle_.done(); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
