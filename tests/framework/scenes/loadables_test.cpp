// Loadable resources: the queue, the runner's combined progress, nested and failing routines,
// scene-tied loadables and the size text.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "framework/scenes/loadable_object.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "tests/framework/scenes/scenes_fixture.hpp"

namespace {

using scenes_test::ScenesTest;
using Zorv::LoadableObject;
using Zorv::SceneManagement::SceneLoaderBase;

// Counts frames up to `frames`, reporting progress as it goes; optionally fails or nests.
class StepLoad : public LoadableObject {
public:
    StepLoad(std::string id, int f, std::vector<std::string>& l)
        : LoadableObject(std::move(id)), frames(f), log(&l) {}
    // A load of zero frames counts as complete, which also avoids dividing by zero.
    float progress() const override {
        return frames == 0 ? 1.f : static_cast<float>(done) / static_cast<float>(frames);
    }
    // The routine keeps a raw pointer to this object, so the loadable has to outlive it. The tests
    // hold each one in a shared_ptr.
    std::shared_ptr<engine::IEnumerator> GetInstruction() override {
        return std::make_shared<engine::Routine>(Run(this));
    }
    // It finishes without yielding, so running it needs no extra frame.
    static engine::Routine Child(StepLoad* self) {
        self->log->push_back(self->identifier() + ":child");
        co_return;
    }
    static engine::Routine Run(StepLoad* self) {
        self->log->push_back(self->identifier() + ":start");
        if (self->nested) {
            co_yield Child(self);
            self->log->push_back(self->identifier() + ":after-child@" + std::to_string(self->startFrame()));
        }
        // The member itself is the loop counter, so progress() can read it between frames. With 40
        // frames it yields at 0 to 39 and ends at 40, a progress of 1.
        for (self->done = 0; self->done < self->frames; ++self->done) {
            // With throwAt at 3 the routine yields three times and then throws, so its ":end" is
            // never logged. The default of -1 matches no frame.
            if (self->throwAt == self->done) throw std::runtime_error("download broke");
            co_yield nullptr;
        }
        self->log->push_back(self->identifier() + ":end");
    }
    int startFrame() const { return 0; }
    int frames;
    int done = 0;
    int throwAt = -1;
    bool nested = false;
    // Not owned. It points at the fixture's events, where all the loadables write, so the order
    // between them can be checked.
    std::vector<std::string>* log;
};

class LoadablesTest : public ScenesTest {
protected:
    std::shared_ptr<StepLoad> Make(const std::string& id, int frames) {
        return std::make_shared<StepLoad>(id, frames, events);
    }
    std::vector<std::string> events;
};

TEST_F(LoadablesTest, TwoLoadablesAreWaitedForWithCombinedSmoothProgress) {
    auto first = Make("a", 40);
    auto second = Make("b", 40);
    first->LoadForNextScene();
    second->LoadForNextScene();
    std::vector<float> reports;
    bool secondStartedAt = false;
    float maxWhileFirst = 0.f;
    SceneLoaderBase::AddLoadProgressListener(SceneLoaderBase::ProgressListener::Lambda([&](float p) {
        if (p > 0.011f && !second->isDone()) reports.push_back(p);  // the runner's own reports
        // With two loadables each is worth half of the bar, so the total may not pass 0.5 before
        // the first is done.
        if (!first->isDone()) maxWhileFirst = std::max(maxWhileFirst, p);
        if (second->done > 0) secondStartedAt = true;
    }));
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle(10.f));
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(secondStartedAt);
    EXPECT_LE(maxWhileFirst, 0.5f);
    EXPECT_GT(maxWhileFirst, 0.2f);
    // The queue runs one loadable at a time: "b" starts only after "a" has ended.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:end", "b:start", "b:end"}));
    EXPECT_TRUE(SceneLoaderBase::loadables().empty());
    // The runner's value never jumps: each report moves at most one frame's duration.
    ASSERT_GT(reports.size(), 40u);
    for (std::size_t i = 1; i < reports.size(); ++i) {
        // One frame at 60 Hz allows a step of about 0.0167, so going from 0 to 1 takes at least 60
        // frames however fast the loading is. The small extra absorbs float rounding.
        EXPECT_LE(std::abs(reports[i] - reports[i - 1]), 1.f / 60.f + 1e-4f) << i;
    }
    EXPECT_GT(reports.back(), 0.6f);
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
}

TEST_F(LoadablesTest, AFailingLoadableIsLoggedAndTheNextOneStarts) {
    auto broken = Make("broken", 10);
    broken->throwAt = 3;
    auto next = Make("next", 2);
    broken->LoadForNextScene();
    next->LoadForNextScene();
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "SceneLoader ► Loadable"));
    // A failed loadable still counts as done, so the transition does not wait for it forever.
    EXPECT_TRUE(broken->isDone());
    EXPECT_EQ(events, (std::vector<std::string>{"broken:start", "next:start", "next:end"}));
    EXPECT_EQ(SceneLoaderBase::GetCurrentSceneName(), "Other");
}

TEST_F(LoadablesTest, ANestedRoutineRunsInTheSameFrame) {
    auto nested = Make("n", 1);
    nested->nested = true;
    nested->LoadForNextScene();
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    // Everything before the first plain wait happens within one frame.
    ASSERT_TRUE(h.RunUntil([&] { return !events.empty(); }, 2.f));
    EXPECT_EQ(events, (std::vector<std::string>{"n:start", "n:child", "n:after-child@0"}));
    ASSERT_TRUE(RunUntilIdle());
}

TEST_F(LoadablesTest, QueuedTwiceRunsOnceAndDoneOnesAreNotQueued) {
    auto twice = Make("t", 2);
    twice->LoadForNextScene();
    twice->LoadForNextScene();
    // The queue accepts the same loadable twice. It is the run that skips the second entry,
    // because the loadable is done by then.
    EXPECT_EQ(SceneLoaderBase::loadables().size(), 2u);
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:end"}));
    // A finished loadable is refused with an error in the log, and the queue stays empty.
    twice->LoadForNextScene();
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error,
                         "LoadableObject already loaded, but you try call LoadForNextScene()."));
    EXPECT_TRUE(SceneLoaderBase::loadables().empty());
}

TEST_F(LoadablesTest, RemovingByIdentifierDisposesEveryEntry) {
    auto a = Make("same", 2);
    auto b = Make("same", 2);
    auto c = Make("other", 2);
    a->LoadForNextScene();
    b->LoadForNextScene();
    c->LoadForNextScene();
    SceneLoaderBase::RemoveLoadable(std::string("same"));
    // Removal marks the loadables as done although they never ran.
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(c->isDone());
    EXPECT_EQ(SceneLoaderBase::loadables().size(), 1u);
    EXPECT_EQ(SceneLoaderBase::FindLoadable<StepLoad>(), c);
}

TEST_F(LoadablesTest, LoadOnZeroSceneStartsAtOnceOutsideTheZeroScene) {
    auto load = Make("z", 3);
    load->LoadOnZeroScene();
    // The flag, the mode and the queue entry are checked before any frame has run, so the call
    // itself must set them.
    EXPECT_TRUE(load->loadPrepared);
    EXPECT_EQ(load->loadMode, LoadableObject::modeLoadAsync);
    EXPECT_EQ(SceneLoaderBase::loadables().size(), 1u);
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(events, (std::vector<std::string>{"z:start", "z:end"}));
}

TEST_F(LoadablesTest, ASceneTiedLoadableJoinsOnlyTransitionsToItsScenes) {
    auto tied = Make("tied", 2);
    // The loadable is never queued by hand. It is offered to each transition and joins when the
    // target scene is in its list, so "Other" passes it by and "Third" runs it.
    tied->SetNecessaryFor({"Third"});
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(events.empty());
    SceneLoaderBase::SwitchToScene("Third", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(events, (std::vector<std::string>{"tied:start", "tied:end"}));
    // Done: it leaves the offer list at the next walk.
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(SceneLoaderBase::FindOffer<StepLoad>(), nullptr);
}

TEST_F(LoadablesTest, AnEmptySceneListJoinsEveryTransitionToADifferentScene) {
    auto everywhere = Make("all", 2);
    // An empty list means any scene, not none.
    everywhere->SetNecessaryFor({});
    SceneLoaderBase::SwitchToScene("Home", 0.f);  // the same scene: not joined
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(events.empty());
    SceneLoaderBase::SwitchToScene("Other", 0.f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(events, (std::vector<std::string>{"all:start", "all:end"}));
}

TEST(LoadableSizeText, BytesToString) {
    struct Case {
        // Sizes need 64 bits: the 2 Gb total below is 2147483648, one more than a signed 32-bit
        // integer can hold.
        std::int64_t current, total;
        const char* text;
    };
    const std::int64_t mb = 1024 * 1024;
    // The total picks the unit for both numbers: 512 of 2048 is 0.5/2 Kb, while 512 of 900 stays
    // in bytes. A small part can round to 0, as 3 Mb of 2 Gb is about 0.0015. In the terabyte row
    // both numbers are still divided by 1024 four times, which gives 0 and 1.
    const std::vector<Case> cases = {
        {static_cast<std::int64_t>(1.5 * mb), 3 * mb, "1.5/3 Mb"},
        {512, 900, "512/900 b"},
        {0, 0, "0/0 b"},
        {512, 2048, "0.5/2 Kb"},
        {1024, 1024, "1/1 Kb"},
        {5, 1024LL * 1024 * 1024 * 1024, "0/1 b"},  // beyond Gb the unit falls back to bytes
        {3 * mb, 2LL * 1024 * mb, "0/2 Gb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadableObject::BytesToString(c.current, c.total), c.text) << c.current << "/" << c.total;
    }
}

TEST(LoadableUrl, OnlyAbsoluteHttpsAddressesAreValid) {
    struct Case {
        const char* id;
        bool valid;
    };
    for (const Case& c : std::vector<Case>{{"https://cdn.example.org/lang/ru.json", true},
                                           {"http://cdn.example.org/ru.json", false},
                                           {"Localization/ru", false},
                                           {"", false}}) {
        // The identifier doubles as the address, so a loadable with empty overrides is enough.
        // Nothing is started, and GetInstruction can return null.
        class Probe : public LoadableObject {
        public:
            using LoadableObject::LoadableObject;
            float progress() const override { return 0.f; }
            std::shared_ptr<engine::IEnumerator> GetInstruction() override { return nullptr; }
        };
        EXPECT_EQ(Probe(c.id).IsValidURL(), c.valid) << c.id;
    }
}

}  // namespace
