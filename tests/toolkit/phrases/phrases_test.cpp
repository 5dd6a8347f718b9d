// The voice phrase sets: the static praise and failure pools with their playing tests and logs, the
// fixed sets of AudioManager, and AudioManagerLight's scene lists with their scheduled stops.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "tests/app_services/audio/audio_fixture.hpp"
#include "toolkit/phrases/audio_manager.hpp"
#include "toolkit/phrases/audio_manager_light.hpp"
#include "toolkit/phrases/game_controller.hpp"

namespace {

using engine::GameObject;
using engine::LogLevel;
using Zorv::AudioController;
using Zorv::StreamGroup;
using Zorv::Audio::AudioControllerBase;

// Every line is a 0.5 s clip; "other" is a voice line of no set.
class PhrasesTest : public audio_test::AudioTest {
protected:
    // The clips must exist before a test plays them. All last 0.5 s, so a wait of 0.6 s outlasts a
    // single line and carries a sequence into its next one.
    void SetUp() override {
        AudioTest::SetUp();
        for (const char* clip : {"qx-bm-40", "qx-bm-23", "qx-bm-18", "qx-bm-25", "qx-bm-28", "qx-bm-53", "qx-bm-59",
                                 "qx-bm-65", "qx-bm-66", "qx-bm-57", "qx-bm-75", "qx-bm-58", "qx-bm-63", "qx-bm-67",
                                 "bm-75", "qx-bm-91", "bm-76", "other"}) {
            PutClip(clip, 0.5f);
        }
        Zorv::LocalizationManager::Initialize(std::make_unique<Zorv::Localization::LocalizationResources>(),
                                              Languages::Language::None);
    }
    static bool Playing(const std::string& clip) { return AudioControllerBase::IsSoundPlaying(clip, true); }
    static bool VoiceBusy() { return Group(StreamGroup::VOICE).IsSoundPlayingAny(); }
    // The names of the sets that sound now, in any group.
    static std::set<std::string> Sounding(const std::vector<std::string>& names) {
        // A set counts a name once even if the list holds it twice, so a size of 1 means one
        // distinct line.
        std::set<std::string> out;
        for (const std::string& name : names) {
            if (Playing(name)) out.insert(name);
        }
        return out;
    }
    // Keeps the order and the repeats of the info messages, so a test can pin which names were
    // asked about and where the search stopped.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const engine::LogMessage& m : h.logs()) {
            if (m.level == LogLevel::Info) lines.push_back(m.text);
        }
        return lines;
    }
};

TEST_F(PhrasesTest, TheStaticPoolsDrawEveryEntryUniformlySoADuplicateComesTwiceAsOften) {
    std::map<std::string, int> praise, failure;
    // The praise pool has six entries with qx-bm-23 twice, so 6000 draws give about 1000 per entry
    // and 2000 for that name; five failure entries give 1200 each. The tolerances are about four
    // standard deviations (29 for an expected 1000), so a chance miss is rare.
    for (int i = 0; i < 6000; ++i) {
        ++praise[GameController::GetRandomSuccsesPhrase()];
        ++failure[GameController::GetRandomFailPhrase()];
    }
    EXPECT_EQ(praise.size(), 5u);
    EXPECT_NEAR(praise["qx-bm-23"], 2000, 150);
    for (const char* once : {"qx-bm-40", "qx-bm-18", "qx-bm-25", "qx-bm-28"}) EXPECT_NEAR(praise[once], 1000, 120) << once;
    EXPECT_EQ(failure.size(), 5u);
    for (const char* line : {"qx-bm-53", "qx-bm-59", "qx-bm-65", "qx-bm-66", "qx-bm-57"}) {
        EXPECT_NEAR(failure[line], 1200, 130) << line;
    }
    // Static fields: these values hold as long as no earlier test in the process has written them.
    EXPECT_EQ(GameController::gameType, Enums::Minigame5::connectionError);
    EXPECT_EQ(GameController::starsCountMg5, 0);
}

TEST_F(PhrasesTest, ThePlayingTestsLogEachNameUpToTheOneThatSounds) {
    AudioController::PlaySound("qx-bm-18", StreamGroup::VOICE);
    h.ClearLogs();
    EXPECT_TRUE(GameController::IsSuccsesPhrasePlaying());
    // The search goes through the pool in order and logs each name it asks about: the doubled
    // entry twice, then qx-bm-18, which sounds, so the last two names are not reached. The failure
    // search below finds nothing and therefore logs all five.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"qx-bm-40", "qx-bm-23", "qx-bm-23", "qx-bm-18"}));
    h.ClearLogs();
    EXPECT_FALSE(GameController::IsFailsPhrasePlaying());
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"qx-bm-53", "qx-bm-59", "qx-bm-65", "qx-bm-66", "qx-bm-57"}));
    // Any group counts.
    AudioController::PlaySound("qx-bm-57", StreamGroup::FX);
    EXPECT_TRUE(GameController::IsFailsPhrasePlaying());
    h.RunFor(0.6f);
    EXPECT_FALSE(GameController::IsSuccsesPhrasePlaying());
}

TEST_F(PhrasesTest, AnEmptiedPoolGivesNoNameAndSaysSo) {
    // The pool is static and other tests draw from it, so it is copied and put back at the end.
    // The checks in between must not leave the test early, or the pool would stay empty.
    const std::vector<std::string> kept = GameController::failPhrase;
    GameController::failPhrase.clear();
    EXPECT_EQ(GameController::GetRandomFailPhrase(), "");
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "GameController: the list failPhrase is empty"));
    GameController::failPhrase = kept;
}

TEST_F(PhrasesTest, HappyAndSadWaitForSilenceWhileStartAndEndLinesDoNot) {
    auto& voice = GameObject::Create("Audio").AddComponent<AudioManager>();
    const std::vector<std::string> happy(AudioManager::kHappy.begin(), AudioManager::kHappy.end());
    const std::vector<std::string> sad(AudioManager::kSad.begin(), AudioManager::kSad.end());
    const std::vector<std::string> end(AudioManager::kEnd.begin(), AudioManager::kEnd.end());

    AudioController::PlaySound("other", StreamGroup::VOICE);
    // Both are dropped, because a voice line counts as busy even when it belongs to no set.
    voice.PlayHappy();
    voice.PlaySad();
    EXPECT_TRUE(Sounding(happy).empty());
    EXPECT_TRUE(Sounding(sad).empty());
    h.RunFor(0.6f);  // "other" is over; nothing was queued meanwhile
    EXPECT_FALSE(VoiceBusy());

    voice.PlayHappy();
    EXPECT_EQ(Sounding(happy).size(), 1u);
    EXPECT_TRUE(Group(StreamGroup::VOICE).IsSoundPlayingAny());
    voice.PlaySad();  // the praise line still sounds
    EXPECT_TRUE(Sounding(sad).empty());
    h.RunFor(0.6f);
    voice.PlaySad();
    EXPECT_EQ(Sounding(sad).size(), 1u);

    voice.EndPhrase();  // no check: it joins the sad line
    EXPECT_EQ(Sounding(end).size(), 1u);
    h.RunFor(0.6f);

    voice.StartPhrase();
    EXPECT_TRUE(Playing("bm-75"));
    // The start lines are one item in the group: asking for the second while the first sounds
    // gives the same object. At 0.6 s the second line plays, at 1.1 s the third, and at 1.7 s all
    // 1.5 s of clips are over.
    EXPECT_EQ(Group(StreamGroup::VOICE).GetPlaying("qx-bm-91"), Group(StreamGroup::VOICE).GetPlaying("bm-75"));
    h.RunFor(0.6f);
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("qx-bm-91", false));
    h.RunFor(0.5f);
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("bm-76", false));
    h.RunFor(0.6f);
    EXPECT_FALSE(VoiceBusy());
}

TEST_F(PhrasesTest, TheLightPlayerSpeaksItsStartLinesAndStopsThemWhenTheirTimeIsUp) {
    GameObject& object = GameObject::Create("Voice");
    // Inactive until the lines are set, since the player speaks startPhrases when it begins.
    object.SetActive(false);
    auto& voice = object.AddComponent<AudioManagerLight>();
    voice.startPhrases = {"bm-75", "qx-bm-91"};
    object.SetActive(true);
    h.Step();  // begins
    EXPECT_TRUE(Playing("bm-75"));
    EXPECT_EQ(voice.currentAudio, voice.startPhrases);
    EXPECT_TRUE(voice.IsInvoking("StopSound"));
    // Waits for the timer itself instead of a fixed time, because the stop comes after the lines
    // plus a margin.
    ASSERT_TRUE(h.RunUntil([&] { return !voice.IsInvoking("StopSound"); }, 3.f));
    EXPECT_FALSE(VoiceBusy());

    // PlayAllPhrases answers the seconds left: both clips and the sequence's margin.
    const float seconds = voice.PlayAllPhrases({"qx-bm-40", "qx-bm-23"});
    EXPECT_GT(seconds, 1.f);
    EXPECT_LT(seconds, 1.3f);
}

TEST_F(PhrasesTest, AScheduledStopStopsWhatIsCurrentWhenItRuns) {
    auto& voice = GameObject::Create("Voice").AddComponent<AudioManagerLight>();
    voice.winPhrases = {"qx-bm-40"};
    voice.losePhrase = {"qx-bm-53", "qx-bm-59"};
    voice.randomPhrases = {"qx-bm-25"};
    h.Step();
    voice.NewStagePhrase();  // 0.5 s line, its stop due in about 0.6 s
    h.RunFor(0.3f);
    voice.Lose();  // replaces the list: the first stop now stops the lose lines, early
    EXPECT_TRUE(Playing("qx-bm-53"));
    // The stop scheduled by NewStagePhrase is not cancelled by Lose. It falls due at about 0.6 s,
    // and by 0.65 s it has cut the lose lines, which would have run from 0.3 s to 1.3 s.
    h.RunFor(0.35f);
    EXPECT_FALSE(Playing("qx-bm-53"));
    EXPECT_FALSE(Playing("qx-bm-59"));
    EXPECT_EQ(voice.currentAudio, voice.losePhrase);

    // Lets the stop of the lose lines pass as well; still pending, it would cut the win lines in
    // the same way.
    h.RunFor(2.f);
    voice.Win();  // the win lines then the drawn praise line, as one sequence
    EXPECT_EQ(voice.currentAudio, voice.winPhrases);  // without the drawn line
    EXPECT_EQ(Group(StreamGroup::VOICE).GetPlaying("qx-bm-25"), Group(StreamGroup::VOICE).GetPlaying("qx-bm-40"));
    h.RunFor(0.55f);
    EXPECT_TRUE(AudioControllerBase::IsSoundPlaying("qx-bm-25", false));
}

TEST_F(PhrasesTest, WithoutRandomLinesWinAndHappyLogAndChangeNothing) {
    auto& voice = GameObject::Create("Voice").AddComponent<AudioManagerLight>();
    voice.winPhrases = {"qx-bm-40"};
    h.RunFor(0.2f);  // begins with no start lines (logged), whose stop then runs
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "AudioManagerLight: \"Voice\" was given no lines to play"));
    ASSERT_FALSE(voice.IsInvoking("StopSound"));
    // A marker that is not played: if Win or PlayHappyPhrase replaced the list before giving up,
    // it would be gone.
    voice.currentAudio = {"other"};
    // The win lines are there, yet nothing plays: without a random line to add, the call gives up
    // before it plays, changes currentAudio or schedules a stop.
    voice.Win();
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "AudioManagerLight: \"Voice\" has no random phrases; EndPhrase plays nothing"));
    voice.PlayHappyPhrase();
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "has no random phrases; PlayHappyPhrase plays nothing"));
    EXPECT_FALSE(VoiceBusy());
    EXPECT_EQ(voice.currentAudio, std::vector<std::string>{"other"});
    EXPECT_FALSE(voice.IsInvoking("StopSound"));

    // With lines, PlayHappyPhrase waits for silence.
    voice.randomPhrases = {"qx-bm-28"};
    AudioController::PlaySound("other", StreamGroup::VOICE);
    voice.PlayHappyPhrase();
    EXPECT_FALSE(Playing("qx-bm-28"));
    h.RunFor(0.6f);
    voice.PlayHappyPhrase();
    EXPECT_TRUE(Playing("qx-bm-28"));
    EXPECT_EQ(voice.currentAudio, std::vector<std::string>{"qx-bm-28"});
}

}  // namespace
