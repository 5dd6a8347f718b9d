// Sequences: placement (append, join, insert, intervals), callbacks on the timeline, nesting,
// loops, and the lifetime rules they share with single tweens.
#include "tween_fixture.hpp"

using namespace engine;
using tween_test::Host;
using tween_test::TweenFixture;

namespace {

using Sequences = TweenFixture;

// Builds sequences through chained calls, steps frames and checks where the targets stand and
// which callbacks have run. Record adds names to the events list as callbacks run, so their order
// can be compared as well as their number. Children have to be added before the sequence first
// runs, so the tests build a timeline before stepping it, apart from the one that checks the
// refusal.
TEST_F(Sequences, AppendedTweensChainOnOneProperty) {
    Transform& t = MakeObject();
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear).OnStart(Record("first")))
        .Append(Tweens::LocalMoveX(t, 3.f, 1.f).SetEase(Ease::Linear).OnStart(Record("second")));
    s.OnComplete(Record("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.f);
    Frames(30);
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(Count("second"), 0);
    // Frame 90 is halfway through the second move: 1 + (3 - 1) / 2 = 2. Had it taken its start
    // when it was created, at x = 0, it would show 1.5.
    Frames(60);
    EXPECT_NEAR(t.localPosition().x, 2.f, 0.01f) << "the second move starts from where the first ended";
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
    Frames(31);
    EXPECT_EQ(t.localPosition().x, 3.f);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, JoinInsertIntervalsAndCallbacksLandAtTheirTimes) {
    Transform& t = MakeObject();
    Host& host = MakeHost();
    std::vector<std::pair<std::string, int>> at;  // callback name, frame
    // The name is copied into the callback because the parameter may refer to a temporary that is
    // gone by the time the callback runs; the list is captured by reference and outlives the
    // frames stepped here.
    auto mark = [&](const std::string& name) { return [&, name] { at.emplace_back(name, Time::frameCount()); }; };
    const int start = Time::frameCount();
    Sequence s = Tweens::CreateSequence(&host);
    // Join starts with the last appended tween, and since Scale runs longer, the next append falls
    // at 1 rather than 0.5.
    s.Append(Tweens::LocalMoveX(t, 1.f, 0.5f).OnComplete(mark("move")))   // 0 .. 0.5
        .Join(Tweens::Scale(t, 2.f, 1.f).OnComplete(mark("scale")))       // 0 .. 1
        .AppendCallback(mark("after scale"))                               // 1
        .AppendInterval(0.5f)                                              // 1 .. 1.5
        .Append(Tweens::LocalMoveY(t, 1.f, 0.5f).OnComplete(mark("rise"))) // 1.5 .. 2
        .Insert(0.25f, Tweens::LocalMoveZ(t, 1.f, 0.25f).OnComplete(mark("inserted")))
        .InsertCallback(0.75f, mark("at 0.75"))
        .PrependInterval(0.5f);                                            // everything 0.5 later
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(160);
    ASSERT_FALSE(s.IsActive());
    auto frameOf = [&](const std::string& name) {
        for (auto& [n, f] : at) {
            if (n == name) return f - start;
        }
        return -1;
    };
    // Frame n ends at n/60 s; each callback runs in the first frame that reaches its time.
    EXPECT_EQ(frameOf("move"), 60);
    // The prepended interval shifts inserted items too: 0.25 + 0.25 + 0.5 = 1 s is frame 60, and
    // 0.75 + 0.5 = 1.25 s is frame 75.
    EXPECT_EQ(frameOf("inserted"), 60);
    EXPECT_EQ(frameOf("at 0.75"), 75);
    EXPECT_EQ(frameOf("scale"), 90);
    EXPECT_EQ(frameOf("after scale"), 90);
    EXPECT_EQ(frameOf("rise"), 150);
    // frameOf finds the first entry for a name, so the count is what shows a callback that ran
    // twice.
    EXPECT_EQ(at.size(), 6u);
    EXPECT_EQ(t.localPosition(), Vector3(1, 1, 1));
    EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
}

TEST_F(Sequences, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    Transform& t = MakeObject();
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMoveX(t, 2.f, 0.5f).SetEase(Ease::Linear)).AppendCallback(Record("end of pass"));
    s.SetLoops(3).OnStepComplete(Record("loop")).OnComplete(Record("done"));
    Frames(45);  // 0.25 s into the second pass
    EXPECT_NEAR(t.localPosition().x, 1.f, 0.01f) << "the second pass starts again from 0";
    EXPECT_EQ(Count("end of pass"), 1);
    Frames(60);
    EXPECT_EQ(Count("end of pass"), 3);
    EXPECT_EQ(Count("loop"), 3);
    EXPECT_EQ(Count("done"), 1);
    EXPECT_EQ(t.localPosition().x, 2.f);
}

TEST_F(Sequences, YoyoSequencePlaysBackAndEndsAtTheStart) {
    Transform& t = MakeObject();
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::LocalMoveX(t, 1.f, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(t, 1.f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    Frames(75);  // 0.25 s into the backward pass: y is going back down
    // Going back, the last child is undone first, so x still holds its end value while y is
    // halfway down.
    EXPECT_EQ(t.localPosition().x, 1.f);
    EXPECT_NEAR(t.localPosition().y, 0.5f, 0.01f);
    Frames(50);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(t.localPosition(), Vector3(0, 0, 0));
}

TEST_F(Sequences, NestedSequencesAreDrivenByTheOuterOne) {
    Transform& t = MakeObject();
    Sequence inner = Tweens::CreateSequence();
    inner.Append(Tweens::LocalMoveX(t, 1.f, 0.5f)).AppendCallback(Record("inner end"));
    Sequence outer = Tweens::CreateSequence();
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Record("outer end"));
    EXPECT_TRUE(inner.IsNested());
    inner.Kill();  // controls of a nested tween do nothing
    EXPECT_TRUE(inner.IsActive());
    // Frame 25 is still inside the outer interval; inner was created first and would have moved x
    // by now if it ran by itself.
    Frames(25);
    EXPECT_EQ(t.localPosition().x, 0.f);
    Frames(36);
    EXPECT_EQ(t.localPosition().x, 1.f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner end", "outer end"}));
    EXPECT_FALSE(inner.IsActive());
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(Sequences, KillAndCompleteFollowTheSingleTweenRules) {
    Transform& t = MakeObject();
    Sequence killed = Tweens::CreateSequence();
    killed.Append(Tweens::LocalMoveX(t, 1.f, 1.f).OnComplete(Record("child")))
        .AppendCallback(Record("callback"))
        .SetId("intro");
    killed.OnComplete(Record("sequence"));
    Frames(10);
    EXPECT_EQ(Tweens::Kill("intro"), 1);
    // Seventy more frames outlast the one-second timeline, so a callback left behind would show.
    // The list must also be empty for the exact comparison in the second half.
    Frames(70);
    EXPECT_TRUE(events.empty());

    Transform& u = MakeObject("U");
    Sequence completed = Tweens::CreateSequence();
    completed.Append(Tweens::LocalMoveX(u, 1.f, 1.f).OnComplete(Record("child")))
        .AppendCallback(Record("callback"))
        .Append(Tweens::LocalMoveY(u, 2.f, 1.f));
    completed.OnComplete(Record("sequence"));
    Frames(10);
    // Complete jumps to the end but runs the skipped callbacks in timeline order and applies the
    // second move, before the sequence's own OnComplete.
    completed.Complete();
    EXPECT_EQ(events, (std::vector<std::string>{"child", "callback", "sequence"}));
    EXPECT_EQ(u.localPosition(), Vector3(1, 2, 0));
}

TEST_F(Sequences, SequenceDiesSilentlyWithAChildTargetOrItsOwner) {
    Transform& t = MakeObject();
    Transform& other = MakeObject("Other");
    Host& host = MakeHost();
    Sequence byTarget = Tweens::CreateSequence();
    byTarget.Append(Tweens::LocalMoveX(t, 1.f, 1.f)).AppendCallback(Record("target callback"));
    Sequence byOwner = Tweens::CreateSequence(&host);
    byOwner.Append(Tweens::LocalMoveX(other, 1.f, 1.f)).AppendCallback(Record("owner callback"));
    Frames(5);
    // One sequence loses its child's target, the other its owner while its target lives on; that
    // target stopping short of 1 shows the sequence was dropped, not completed.
    Destroy(t.gameObject());
    Destroy(host.gameObject());
    Frames(80);
    EXPECT_FALSE(byTarget.IsActive());
    EXPECT_FALSE(byOwner.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_LT(other.localPosition().x, 1.f);
}

TEST_F(Sequences, StartedOrForeignTweensAreNotAdded) {
    Transform& t = MakeObject();
    Tween running = Tweens::LocalMoveX(t, 1.f, 1.f);
    Frames(2);
    Sequence s = Tweens::CreateSequence();
    s.AppendInterval(1.f).Append(running);
    EXPECT_FALSE(running.IsNested());
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "already started"));
    s.Append(s);
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "cannot be added"));
    // The one-second interval keeps the sequence playing after these two frames, so the append is
    // refused for having started, not for having ended.
    Frames(2);
    s.Append(Tweens::LocalMoveY(t, 1.f, 1.f));
    // The fragment names the sequence because "already started" alone would match the earlier
    // message about the running tween.
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "the sequence already started"));
}

}  // namespace
