#include "engine/routine/routine.hpp"

#include <stdexcept>
#include <utility>

namespace engine {

Routine::Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::MoveNext() {
    if (IsDone()) return false;
    promise_type& promise = handle_.promise();
    // Resuming a coroutine that is already running is undefined behaviour; refuse it loudly instead.
    if (promise.resuming) throw std::logic_error("Routine resumed from inside its own body");
    promise.resuming = true;
    handle_.resume();
    promise.resuming = false;
    if (handle_.done()) {
        // Let go of whatever the last wait held (operations, enumerators) as soon as the body ends.
        promise.current = Yield{};
        if (promise.failure) std::rethrow_exception(std::exchange(promise.failure, nullptr));
        return false;
    }
    return true;
}

Yield Routine::Current() const {
    if (!handle_) return Yield{};
    return handle_.promise().current;
}

void Routine::Reset() {
    throw std::logic_error("Reset is not supported by a coroutine routine");
}

}  // namespace engine
