// The audio controller across real scene transitions: what the screen-obscured moment releases,
// when new sounds are refused and accepted again, and how a refused voice line holds its routine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/routine/routine.hpp"
#include "framework/scenes/loadable.hpp"
#include "framework/services/routine_handler.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"

namespace {

using Zorv::AudioController;
using Zorv::StreamGroup;
using Zorv::Audio::AudioControllerBase;
using Zorv::Audio::PlayingSound;
using Zorv::SceneManagement::SceneLoaderBase;

// Work the transition waits for, with a progress the test sets.
class HeldLoad : public Zorv::ILoadable {
public:
    std::string identifier() const override { return "held"; }
    bool isDone() const override { return done; }
    float progress() const override { return value; }
    std::string GetProgressBytesString() const override { return {}; }
    std::shared_ptr<engine::IEnumerator> GetEnumerator() override {
        return std::make_shared<engine::Routine>(Wait(this));
    }
    void Dispose() override { done = true; }

    // One step a frame, so the transition reports the progress every frame.
    static engine::Routine Wait(HeldLoad* self) {
        while (!self->done) co_yield nullptr;
    }

    bool done = false;
    float value = 0.f;
};

// Plays a line when its scene begins.
class BeginSpeaker : public engine::Component {
public:
    void OnBegin() override { line = AudioControllerBase::PlayVoice("long"); }
    PlayingSound line;
};

class AudioGateTest : public audio_test::AudioTest {
protected:
    // Records every load-progress report of the transition.
    void RecordProgress() {
        SceneLoaderBase::AddLoadProgressListener(
            engine::Delegate<void(float)>::Lambda([this](float p) { reports.push_back(p); }));
    }
    std::vector<float> reports;
};

TEST_F(AudioGateTest, TransitionReleasesEverythingButMusicAndTheNextSceneSpeaks) {
    BeginSpeaker* speaker = nullptr;
    onNextScene = [&] { speaker = &engine::GameObject::Create("Speaker").AddComponent<BeginSpeaker>(); };
    PlayingSound fx = AudioController::PlaySound("long", StreamGroup::FX, 1.f, true);
    PlayingSound voice = AudioController::PlaySound("long", StreamGroup::VOICE, 1.f, true);
    PlayingSound music = AudioControllerBase::PlayMusic("tune");
    bool obscured = false;
    SceneLoaderBase::AddScreenObscured(engine::Delegate<void()>::Lambda([&] { obscured = true; }));

    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("Next", 0.f));
    ASSERT_GE(FramesUntil([&] { return obscured; }), 0);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());

    // Refused while the screen is dark: the empty handle, 0.1 s left, no completion ever.
    int completions = 0;
    PlayingSound refused = AudioControllerBase::Play("a").OnComplete([&] { ++completions; }).Start();
    EXPECT_EQ(refused, PlayingSound::Empty);
    EXPECT_FLOAT_EQ(static_cast<float>(refused), 0.1f);

    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(speaker->line.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());
    h.Step(60);
    EXPECT_EQ(completions, 0);
}

// The gate follows every progress report: above 0.5 accepts, 0.5 or less refuses; once no
// transition loads, the next request is accepted.
TEST_F(AudioGateTest, GateFollowsLoadProgressAndOpensWhenTheTransitionEnds) {
    auto held = std::make_shared<HeldLoad>();
    SceneLoaderBase::AddLoadable(held);
    AudioControllerBase::IsValidPlay();  // the controller listens from its first use
    RecordProgress();
    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("Next", 0.f));

    auto runCheckingGate = [&](int frames) {
        for (int n = 0; n < frames; ++n) {
            h.Step();
            if (reports.empty()) continue;
            ASSERT_EQ(AudioControllerBase::valid_play, reports.back() > 0.5f) << "after report " << reports.back();
        }
    };
    h.Step(3);
    ASSERT_FALSE(reports.empty());
    EXPECT_FALSE(AudioControllerBase::IsValidPlay());
    EXPECT_EQ(AudioController::PlaySound("b", StreamGroup::FX), PlayingSound::Empty);

    held->value = 0.6f;
    runCheckingGate(60);
    EXPECT_NEAR(reports.back(), 0.6f, 1e-4f);
    EXPECT_TRUE(AudioController::PlaySound("b", StreamGroup::FX).IsPlaying());

    held->value = 0.3f;
    runCheckingGate(60);
    EXPECT_NEAR(reports.back(), 0.3f, 1e-4f);
    EXPECT_EQ(AudioController::PlaySound("b", StreamGroup::FX), PlayingSound::Empty);

    held->done = true;
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    EXPECT_TRUE(AudioController::PlaySound("b", StreamGroup::FX).IsPlaying());
}

// A line refused while the screen is dark holds its routine until the gate opens; a live line
// holds it until the line ends.
TEST_F(AudioGateTest, RefusedVoiceLineHoldsItsRoutineUntilTheGateOpens) {
    auto held = std::make_shared<HeldLoad>();
    SceneLoaderBase::AddLoadable(held);
    AudioControllerBase::IsValidPlay();
    ASSERT_TRUE(SceneLoaderBase::SwitchToScene("Next", 0.f));
    ASSERT_GE(FramesUntil([] { return !AudioControllerBase::valid_play; }), 0);

    int resumedAt = -1, gateOpenedAt = -1;
    auto routine = [&]() -> engine::Routine {
        co_yield AudioControllerBase::PlayVoice("a");
        resumedAt = h.frame();
    };
    Zorv::RoutineHandler::Start(routine());
    h.Step(20);
    EXPECT_EQ(resumedAt, -1);
    held->value = 1.f;
    for (int n = 0; n < 120 && resumedAt < 0; ++n) {
        h.Step();
        if (gateOpenedAt < 0 && AudioControllerBase::valid_play) gateOpenedAt = h.frame();
    }
    ASSERT_GE(gateOpenedAt, 0);
    // Asked every frame: the transition reports the progress earlier in the same routines phase.
    EXPECT_EQ(resumedAt, gateOpenedAt);

    // Once the scene is there, a line that plays holds its routine for exactly its length.
    held->done = true;
    ASSERT_TRUE(h.RunUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, 5.f));
    int started = h.frame(), ended = -1;
    auto line = [&]() -> engine::Routine {
        co_yield AudioControllerBase::PlayVoice("a");
        ended = h.frame();
    };
    Zorv::RoutineHandler::Start(line());
    h.Step(40);
    // 30 frames of clip; the end monitor sees the end a frame later, after this routine (started
    // first) has asked once more, so it goes on in the frame after that.
    EXPECT_EQ(ended - started, 32);
}

}  // namespace
