#pragma once
// Shared set-up for the scheduler tests: a host, a scheduler, a recorder that stamps each event
// with the frame and phase it happened in, captured logs, and a frame driver that runs the phases
// in the runtime's order.
//
// Stamps: "<frame><phase>:<event>", phase s = outside any phase (test code, at Start),
// t = during the frame before the routines phase (where Tick runs), f = fixed step, u = routines
// (update) phase, e = end of frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"

namespace routine_test {

struct FakeHost : engine::Object {};

class Recorder {
public:
    void Mark(const std::string& event) {
        lines.push_back(std::to_string(engine::Time::frameCount()) + phase + ":" + event);
    }
    std::string phase = "s";
    std::vector<std::string> lines;
};

class SchedulerTest : public ::testing::Test {
protected:
    SchedulerTest() {
        engine::Time::Reset();
        engine::Log::SetEcho(false);
        listenerKey_ = engine::Log::AddListener([this](const engine::LogMessage& m) { logs.push_back(m); });
    }
    ~SchedulerTest() override {
        engine::Log::RemoveListener(listenerKey_);
        engine::Time::Reset();
    }

    // One frame as the runtime runs it: fixed steps (none at time scale 0), the routines phase,
    // then the end of the frame.
    void Frame(float dt = 1.f / 60.f, int fixedSteps = 1) {
        engine::Time::BeginFrame(dt);
        if (engine::Time::timeScale() > 0.f) {
            rec.phase = "f";
            for (int i = 0; i < fixedSteps; ++i) {
                engine::Time::BeginFixedStep();
                engine::Time::EndFixedStep();
                scheduler.RunFixedPhase();
            }
        }
        rec.phase = "u";
        scheduler.RunUpdatePhase();
        rec.phase = "e";
        scheduler.RunEndOfFramePhase();
        rec.phase = "s";
    }
    void Frames(int count, float dt = 1.f / 60.f) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    int CountLogs(engine::LogLevel level) const {
        int count = 0;
        for (const auto& m : logs) count += m.level == level ? 1 : 0;
        return count;
    }

    std::vector<engine::LogMessage> logs;
    Recorder rec;
    FakeHost host;
    FakeHost otherHost;
    // Declared last so it is destroyed first, while the recorder its routines point at still exists.
    engine::RoutineScheduler scheduler;

private:
    int listenerKey_ = 0;
};

}  // namespace routine_test
