// Timed calls (Invoke, InvokeRepeating): due in scaled time, run after the routines each frame.
#include "engine/core/world.hpp"

#include <algorithm>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

// An empty function is dropped silently. A negative delay counts as zero, so -2 at time 10 is due
// at 10, yet the recorded frame still holds the call back until a later one.
void World::AddTimedCall(const Component& host, std::string name, float delay, float rate,
                         std::function<void()> call) {
    if (!call) return;
    timedCalls_.push_back(TimedCall{RefBase(&host), &host, std::move(name), Time::timeAsDouble() + std::max(0.f, delay),
                                    rate, Time::frameCount(), nextSerial_++, std::move(call)});
}

// Only marks the entries, so a running call may cancel others without shifting the vector;
// RunTimedCalls erases them. A null name matches every call of the host.
void World::CancelTimedCalls(const Component& host, const std::string* name) {
    for (TimedCall& t : timedCalls_) {
        if (t.hostPtr == &host && (!name || t.name == *name)) t.cancelled = true;
    }
}

bool World::HasTimedCalls(const Component& host, const std::string* name) const {
    for (const TimedCall& t : timedCalls_) {
        if (!t.cancelled && t.hostPtr == &host && t.host && (!name || t.name == *name)) return true;
    }
    return false;
}

void World::RunTimedCalls() {
    if (timedCalls_.empty()) return;
    const double now = Time::timeAsDouble();
    const int frame = Time::frameCount();
    // Due calls in due order (ties in creation order); calls added meanwhile wait for a later frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < timedCalls_.size(); ++i) {
        const TimedCall& t = timedCalls_[i];
        if (!t.cancelled && t.createdFrame < frame && ClockHasReached(now, t.due)) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return timedCalls_[a].due < timedCalls_[b].due;
    });
    // Serials are kept instead of indexes and looked up afresh each time, since an earlier call
    // may have changed the vector, cancelled this entry or destroyed its host.
    std::vector<std::uint64_t> serials;
    for (std::size_t i : due) serials.push_back(timedCalls_[i].serial);
    for (std::uint64_t serial : serials) {
        auto it = std::find_if(timedCalls_.begin(), timedCalls_.end(),
                               [serial](const TimedCall& t) { return t.serial == serial; });
        if (it == timedCalls_.end() || it->cancelled || !it->host) continue;
        // Runs a copy, because a call that adds timed calls can reallocate the vector and destroy
        // the stored function while it executes.
        std::function<void()> call = it->call;
        // Settled before the call, so an exception cannot lose a repeat or rerun a single call.
        // Repeats step from the due time: due 1.0 at rate 0.5 becomes 1.5 when now is 1.2, but 3.5
        // when now is 3.0, skipping the missed runs.
        if (it->repeatRate > 0.f) {
            it->due += it->repeatRate;
            if (it->due <= now) it->due = now + it->repeatRate;
        } else {
            it->cancelled = true;
        }
        try {
            call();
        } catch (const std::exception& e) {
            Log::Exception(TypeNameOf(e), std::string(e.what()) + " (in a timed call)");
        }
    }
    std::erase_if(timedCalls_, [](const TimedCall& t) { return t.cancelled || !t.host; });
}

}  // namespace engine
