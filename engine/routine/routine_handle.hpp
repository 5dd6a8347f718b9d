#pragma once
// RoutineHandle: a small copyable handle to a routine that a RoutineScheduler started. It reads as
// running until the routine ends, fails or is stopped, and stays valid (reading "not running") after
// that, even once the scheduler is gone. Handles compare equal when they name the same start; a
// default handle is empty and names nothing. Routines may yield a handle to wait until that routine
// ends or is stopped. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class RoutineScheduler;

namespace detail {
struct RoutineEntry;

// Shared between the scheduler's record of a routine and every handle to it.
struct RoutineState {
    RoutineEntry* entry = nullptr;  // null from the moment the routine ended or was stopped
    const RoutineScheduler* owner = nullptr;
    std::uint64_t endedPass = 0;  // the scheduler phase it ended in; 0 when it ended outside any phase
};
}  // namespace detail

class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const { return state_ && state_->entry != nullptr; }
    // True when the handle names a start, running or not.
    explicit operator bool() const { return state_ != nullptr; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    friend class RoutineScheduler;
    friend struct std::hash<RoutineHandle>;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

}  // namespace engine

template <>
struct std::hash<engine::RoutineHandle> {
    std::size_t operator()(const engine::RoutineHandle& h) const noexcept {
        return std::hash<const void*>{}(h.state_.get());
    }
};
