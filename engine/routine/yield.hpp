#pragma once
// Yield: what a routine hands back each time it pauses, that is, the thing it waits on before it
// goes on. It converts implicitly from every wait a routine can yield, so coroutine bodies read
//
//   co_yield nullptr;                      // next frame (also Yield::NextFrame())
//   co_yield WaitForSeconds{1.f};          // any record from waits.hpp
//   co_yield std::make_shared<MyWait>();   // a CustomYieldInstruction
//   co_yield loadOperation;                // an AsyncOperationPtr: goes on once it is done
//   co_yield Child();                      // a nested Routine (or any IEnumerator by value)
//   co_yield std::make_shared<MyEnum>();   // a nested hand-written enumerator, shared
//   co_yield handle;                       // a started routine: goes on once it ends or is stopped
//
// and hand-written enumerators return one from Current(). A null pointer of any kind (custom wait,
// operation, enumerator) waits for the next frame, as a plain null does. Yield is a value type:
// copying it shares the pointed-to objects.
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/async_operation.hpp"
#include "engine/routine/routine_handle.hpp"
#include "engine/routine/waits.hpp"

namespace engine {

class IEnumerator;

class Yield {
public:
    // One per alternative, in the order of the stored variant.
    enum class Kind {
        NextFrame,
        EndOfFrame,
        FixedStep,
        Seconds,
        RealSeconds,
        Until,
        While,
        Custom,
        Async,
        Nested,
        Handle,
    };

    Yield() = default;
    Yield(std::nullptr_t) {}
    Yield(WaitForEndOfFrame wait) : value_(wait) {}
    Yield(WaitForFixedUpdate wait) : value_(wait) {}
    Yield(WaitForSeconds wait) : value_(wait) {}
    Yield(WaitForSecondsRealtime wait) : value_(wait) {}
    Yield(WaitUntil wait) : value_(std::move(wait)) {}
    Yield(WaitWhile wait) : value_(std::move(wait)) {}
    Yield(RoutineHandle handle) : value_(std::move(handle)) {}

    // A shared custom wait, async operation or enumerator (or anything derived from one).
    template <class T>
    requires(std::derived_from<T, CustomYieldInstruction> || std::derived_from<T, AsyncOperation> ||
             std::derived_from<T, IEnumerator>) Yield(std::shared_ptr<T> pointer) {
        if constexpr (std::derived_from<T, IEnumerator>) {
            value_ = std::shared_ptr<IEnumerator>(std::move(pointer));
        } else if constexpr (std::derived_from<T, CustomYieldInstruction>) {
            value_ = std::shared_ptr<CustomYieldInstruction>(std::move(pointer));
        } else {
            value_ = std::shared_ptr<AsyncOperation>(std::move(pointer));
        }
    }

    // An enumerator moved in by value, e.g. `co_yield Child();` for a Routine.
    template <class E>
    requires(!std::same_as<std::remove_cvref_t<E>, Yield> && !std::is_lvalue_reference_v<E> &&
             std::derived_from<std::remove_cvref_t<E>, IEnumerator>) Yield(E&& enumerator)
        : value_(
              std::shared_ptr<IEnumerator>(std::make_shared<std::remove_cvref_t<E>>(std::move(enumerator)))) {
    }

    static Yield NextFrame() { return {}; }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    // The stored wait when it is a T (one of the records, or a shared_ptr / RoutineHandle), else null.
    template <class T>
    const T* As() const {
        return std::get_if<T>(&value_);
    }

private:
    struct NextFrameWait {};
    std::variant<NextFrameWait, WaitForEndOfFrame, WaitForFixedUpdate, WaitForSeconds, WaitForSecondsRealtime,
                 WaitUntil, WaitWhile, std::shared_ptr<CustomYieldInstruction>, AsyncOperationPtr,
                 std::shared_ptr<IEnumerator>, RoutineHandle>
        value_;
};

}  // namespace engine
