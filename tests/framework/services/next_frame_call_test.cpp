// The next-frame queue: posts from any thread run once on the main thread; preference saves merge.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/storage/json_file.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/services/main_thread_dispatcher.hpp"
#include "framework/services/next_frame_call.hpp"

namespace {

using Zorv::NextFrameCall;

std::vector<int>* gCalls = nullptr;
void ActionA() { gCalls->push_back(1); }

TEST(NextFrameCall, RunsPostsNextFrameInOrder) {
    engine::testing::Harness h;
    h.Start();
    std::vector<int> calls;
    gCalls = &calls;
    NextFrameCall::Add(&ActionA);
    NextFrameCall::Add(&ActionA);          // Add twice runs twice
    NextFrameCall::AddOneTimeCall(&ActionA);  // already waiting: nothing added
    NextFrameCall::Add([&] {
        calls.push_back(2);
        NextFrameCall::Add([&] { calls.push_back(3); });  // posted while running: next tick
    });
    NextFrameCall::Add([] { throw std::runtime_error("bad action"); });
    Zorv::MainThreadDispatcher::Enqueue([&] { calls.push_back(4); });
    EXPECT_TRUE(NextFrameCall::Contains(&ActionA));
    EXPECT_TRUE(calls.empty());
    h.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2, 4}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "NextFramecall std::runtime_error - bad action"));
    EXPECT_FALSE(NextFrameCall::Contains(&ActionA));
    h.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2, 4, 3}));
    NextFrameCall::AddOneTimeCall(&ActionA);
    NextFrameCall::AddOneTimeCall(&ActionA);
    h.Step();
    EXPECT_EQ(calls.size(), 6u);
}

TEST(NextFrameCall, EmptyActionIsRefused) {
    engine::testing::Harness h;
    h.Start();
    NextFrameCall::Add(NextFrameCall::Action());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "NextFrameCall Add empty Action"));
    EXPECT_FALSE(NextFrameCall::agent);
}

TEST(NextFrameCall, SeveralSavesInOneFrameGiveOneSave) {
    engine::testing::Harness h;
    h.Start();
    engine::Prefs::SetInt("Volume", 3);
    for (int i = 0; i < 10; ++i) NextFrameCall::SavePrefs();
    NextFrameCall::Add([] {
        engine::Prefs::SetInt("Volume", 4);
        NextFrameCall::SavePrefs();  // asked while the tick runs: a second save at the next tick
    });
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), 0);
    h.Step();
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), 1);
    engine::FinishFileWrites();  // the save is written off the frame
    EXPECT_TRUE(std::filesystem::exists(engine::Prefs::FilePath()));
    h.Step();
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), 2);
    h.Step(3);
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), 2);
}

// A worker posting before any agent exists only enqueues: no engine object is made off the main
// thread and nothing is logged; the actions run once, on the main thread, after a main-thread post.
TEST(NextFrameCall, PostsFromAnotherThreadRunOnTheMainThread) {
    engine::testing::Harness h;
    h.Start();
    const std::thread::id mainId = std::this_thread::get_id();
    std::atomic<int> runs{0};
    std::atomic<bool> offMain{false};
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) {
            NextFrameCall::Add([&] {
                ++runs;
                if (std::this_thread::get_id() != mainId) offMain = true;
            });
        }
    });
    worker.join();
    EXPECT_FALSE(NextFrameCall::agent);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Error) + h.CountLogs(engine::LogLevel::Exception), 0);
    h.Step(2);
    EXPECT_EQ(runs, 0);  // no agent yet, nothing ticks the queue
    NextFrameCall::Add([] {});
    EXPECT_TRUE(NextFrameCall::agent);
    h.Step();
    EXPECT_EQ(runs, 50);
    EXPECT_FALSE(offMain);
    // With the agent alive, posts from a thread that runs alongside the frames all arrive once.
    std::atomic<bool> done{false};
    std::thread racer([&] {
        for (int i = 0; i < 200; ++i) NextFrameCall::Add([&] { ++runs; });
        done = true;
    });
    while (!done) h.Step();
    racer.join();
    h.Step();
    EXPECT_EQ(runs, 250);
    EXPECT_FALSE(offMain);
}

// Last in the file: the save counter is process-wide. A save still waiting when its world (and so the agent) went away runs once a new world asks again.
TEST(NextFrameCall, WaitingSaveRunsInTheNextWorld) {
    int before = 0;
    {
        engine::testing::Harness first;
        first.Start();
        before = NextFrameCall::prefsSaveCount();
        NextFrameCall::SavePrefs();
    }
    engine::testing::Harness second;
    second.Start();
    NextFrameCall::SavePrefs();
    second.Step();
    EXPECT_EQ(NextFrameCall::prefsSaveCount(), before + 1);
}

}  // namespace
