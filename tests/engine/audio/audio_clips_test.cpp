// Clips by name from resources/Sounds/: names without case or extension, lengths read from the
// file headers, and damaged or missing files logged once and read as no clip.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/clip_file_reader.hpp"
#include "engine/storage/resources.hpp"
#include "engine/testing/harness.hpp"
#include "sound_files.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a sound folder of its own on disk. The process id and the test name are both
// part of the path, so test processes running side by side do not write into each other's files.
class AudioClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("starport-audio-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run that broke off could
        // carry the same name.
        fs::remove_all(root_);
        Resources::SetRoot(root_);
        // Comes after the new root is set, so that no clip found under an earlier root answers for
        // a name in this test.
        AudioClips::Clear();
    }
    void TearDown() override {
        // The root is pointed away from the folder before the folder is deleted.
        // GeneratedClipsTest sets the same empty root to reach the real sound files.
        Resources::SetRoot({});
        AudioClips::Clear();
        fs::remove_all(root_);
    }
    // The path is relative to Sounds/ and read as UTF-8, which the Cyrillic file names need.
    void Put(const std::string& relative, const std::string& bytes) {
        audio_test::WriteFile(root_ / "Sounds" / fs::u8path(relative), bytes);
    }

    engine::testing::Harness h_;
    fs::path root_;
};

TEST_F(AudioClipsTest, FindsClipsByPathOrFileNameWhateverTheCase) {
    // The arguments are sample frames, channels and frequency, so this clip lasts 4410 / 44100 =
    // 0.1 s.
    Put("NonLanguage/Button - Click.wav", audio_test::WavBytes(4410, 1, 44100));
    Put("NonLanguage/Звезда.ogg", audio_test::OggVorbisBytes(96000, 2, 48000));
    // The two files share a name but not a length: 22050 / 22050 = 1 s for English and 11025 /
    // 22050 = 0.5 s for Russian. The length therefore tells which of them a lookup reached.
    Put("MultiLanguage/English/Great job.wav", audio_test::WavBytes(22050, 2, 22050));
    Put("MultiLanguage/Russian/Great job.wav", audio_test::WavBytes(11025, 1, 22050));
    struct Case {
        const char* name;
        const char* clipName;
        float length;
    };
    const std::vector<Case> cases = {
        {"Button - Click", "Button - Click", 0.1f},
        {"button - CLICK", "Button - Click", 0.1f},
        {"Sounds/NonLanguage/Button - Click", "Button - Click", 0.1f},
        {"nonlanguage/button - click.wav", "Button - Click", 0.1f},
        {"Звезда", "Звезда", 2.f},
        {"ЗВЕЗДА", "Звезда", 2.f},
        {"MultiLanguage/Russian/GREAT JOB", "Great job", 0.5f},
        {"multilanguage/english/great job", "Great job", 1.f},
        // A bare name shared by two folders takes the first in path order.
        {"great job", "Great job", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = AudioClips::Load(c.name);
        ASSERT_TRUE(clip);
        // The clip is named after the file as it is spelled on disk, without folder or extension,
        // and not after the text that was asked for.
        EXPECT_EQ(clip->name(), c.clipName);
        EXPECT_NEAR(clip->length(), c.length, 1e-6f);
    }
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 0);
    // Compares pointers: two spellings of one name must lead to the same clip object.
    EXPECT_EQ(AudioClips::Load("button - click"), AudioClips::Load("Button - Click")) << "one shared clip";
}

TEST_F(AudioClipsTest, ReadsTheLayoutFromTheHeaders) {
    Put("a.wav", audio_test::WavBytes(33075, 2, 22050));
    Put("b.ogg", audio_test::OggVorbisBytes(66150, 1, 44100));
    AudioClipPtr wav = AudioClips::Load("a");
    AudioClipPtr ogg = AudioClips::Load("b");
    ASSERT_TRUE(wav && ogg);
    // Samples are counted per channel. The stereo file reports 33075 and not twice that, and 33075
    // / 22050 gives the 1.5 s below.
    EXPECT_EQ(wav->samples(), 33075);
    EXPECT_EQ(wav->channels(), 2);
    EXPECT_EQ(wav->frequency(), 22050);
    EXPECT_FLOAT_EQ(wav->length(), 1.5f);
    EXPECT_EQ(ogg->samples(), 66150);
    EXPECT_EQ(ogg->channels(), 1);
    EXPECT_EQ(ogg->frequency(), 44100);
    EXPECT_FLOAT_EQ(ogg->length(), 1.5f);
}

// Each of the three failed lookups adds one error, so the count goes 1, 2, 3. The one real file
// must not be offered in place of a name it only resembles.
TEST_F(AudioClipsTest, UnknownNameLogsOneErrorNamingTheClipEachTime) {
    Put("NonLanguage/Star.wav", audio_test::WavBytes(100, 1, 44100));
    EXPECT_EQ(AudioClips::Load("Sparkle"), nullptr);
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 1);
    EXPECT_TRUE(h_.HasLog(LogLevel::Error, "'Sparkle'"));
    EXPECT_EQ(AudioClips::Load("NonLanguage/Sparkle"), nullptr);
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 2);
    // A folder that holds the name elsewhere is not a match for an exact path.
    EXPECT_EQ(AudioClips::Load("MultiLanguage/Star"), nullptr);
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 3);
}

TEST_F(AudioClipsTest, ClipsAddedAfterTheFirstLookupAreFound) {
    Put("Star.wav", audio_test::WavBytes(100, 1, 44100));
    // This lookup has to come before the second file is written. Nothing is cleared in between, so
    // the next lookup must notice the new file by itself.
    ASSERT_TRUE(AudioClips::Load("Star"));
    Put("Late.wav", audio_test::WavBytes(100, 1, 44100));
    EXPECT_TRUE(AudioClips::Load("Late"));
}

TEST_F(AudioClipsTest, DamagedFilesLogOnceAndReadAsNoClip) {
    std::string wav = audio_test::WavBytes(1000, 1, 44100);
    std::string ogg = audio_test::OggVorbisBytes(1000, 1, 44100);
    // Builds an Opus identification header of 19 bytes by hand, field after field. It has to be
    // well formed, so that the reader gets past it and reaches the sample count.
    std::string opusHead = "OpusHead";
    opusHead += '\x01';  // version
    opusHead += '\x01';  // channels
    audio_test::PutU16(opusHead, 312);  // pre-skip
    audio_test::PutU32(opusHead, 48000);
    audio_test::PutU16(opusHead, 0);
    // Added as a character, so the zero byte really is appended. The string literal would count as
    // empty and add nothing.
    opusHead += '\x00';
    // The last page's granule position has its top bit set, which once overflowed the sample count.
    std::string opusHighGranule =
        audio_test::OggPage(0, 9, 0, opusHead) + audio_test::OggPage(0x8000000000000000u, 9, 1, "cccc");
    struct Case {
        const char* file;
        std::string bytes;
        const char* reason;
    };
    // Each row damages one thing and names the words the error must contain. Cutting a WAV to 12
    // bytes leaves only the RIFF header with no chunk after it, and 0xF8001F40 is a frequency too
    // large for a signed 32-bit integer. Bytes after the last Ogg page are read as another page,
    // and so count as broken.
    const std::vector<Case> cases = {
        {"empty.wav", "", "neither a WAV nor an Ogg"},
        {"text.wav", "this is not a sound", "neither a WAV nor an Ogg"},
        {"truncated.wav", wav.substr(0, wav.size() / 2), "truncated"},
        {"overlong.wav", audio_test::WavBytes(10, 1, 44100, 1 << 20), "truncated"},
        {"headless.wav", wav.substr(0, 12), "no data chunk"},
        {"zerorate.wav", audio_test::WavBytes(10, 1, 0), "invalid format"},
        {"hugerate.wav", audio_test::WavBytes(10, 1, 0xF8001F40u), "invalid format"},
        {"nosamples.wav", audio_test::WavBytes(0, 1, 44100), "no samples"},
        {"cut.ogg", ogg.substr(0, ogg.size() - 5), "truncated"},
        {"trailing.ogg", ogg + "junk-after-the-last-page-of-it", "broken Ogg page"},
        {"highgranule.ogg", opusHighGranule, "no samples"},
        {"speex.ogg", audio_test::OggPage(0, 1, 0, "Speex   xxxxxxxxxxxxxxxx"), "neither Vorbis nor Opus"},
    };
    // All the files are there before the first lookup. With exactly one error expected for each
    // name, loading one clip must not report the damaged files beside it.
    for (const Case& c : cases) Put(std::string("Bad/") + c.file, c.bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        h_.ClearLogs();
        std::string name = fs::path(c.file).stem().string();
        EXPECT_EQ(AudioClips::Load(name), nullptr);
        // The second lookup gives null again but must not log again, which the count of 1 below
        // checks.
        EXPECT_EQ(AudioClips::Load(name), nullptr);
        ASSERT_EQ(h_.CountLogs(LogLevel::Error), 1);
        EXPECT_TRUE(h_.HasLog(LogLevel::Error, std::string("Sounds/Bad/") + c.file));
        EXPECT_TRUE(h_.HasLog(LogLevel::Error, c.reason)) << h_.logs().front().text;
    }
}

TEST_F(AudioClipsTest, LoadAllListsAFolderInPathOrderWithoutTheDamaged) {
    // Three good clips stand among entries that must be left out: a damaged file, a folder whose
    // name merely begins with the same letters, a hidden file and a text file.
    Put("MultiLanguage/English/b.wav", audio_test::WavBytes(10, 1, 44100));
    Put("MultiLanguage/English/a.ogg", audio_test::OggVorbisBytes(10, 1, 44100));
    Put("MultiLanguage/English/Deep/c.wav", audio_test::WavBytes(10, 1, 44100));
    Put("MultiLanguage/English/broken.wav", "RIFF");
    Put("MultiLanguage/Englishman/x.wav", audio_test::WavBytes(10, 1, 44100));
    Put("MultiLanguage/English/.hidden.wav", audio_test::WavBytes(10, 1, 44100));
    Put("MultiLanguage/English/notes.txt", "not a clip");
    std::vector<std::string> names;
    for (const AudioClipPtr& clip : AudioClips::LoadAll("Sounds/MultiLanguage/English")) names.push_back(clip->name());
    // Path order is byte order, as Resources::ListFiles has it: "Deep/c" sorts before "a".
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));
    // The one error is for broken.wav. The hidden file and the text file are passed over without a
    // word.
    EXPECT_EQ(h_.CountLogs(LogLevel::Error), 1);
    // The Sounds/ prefix may be left out and case does not matter, as with Load. The damaged file
    // is missing here too.
    EXPECT_EQ(AudioClips::LoadAll("multilanguage/english").size(), 3u);
    EXPECT_TRUE(AudioClips::LoadAll("NoSuchFolder").empty());
}

TEST(AudioClipNamesTest, FoldCaseLowersLatinGreekAndCyrillic) {
    struct Case {
        const char* text;
        const char* folded;
    };
    // The signs × and ÷ lie as far apart as a capital and its small letter in that block, so a
    // plain offset would turn one into the other. Ё and М need different offsets, ß is already
    // small, and a byte that is not UTF-8 passes through as it is.
    const std::vector<Case> cases = {
        {"Button - Click", "button - click"},
        {"ÀÉÎÕÜ Ÿ Ł Ž", "àéîõü ÿ ł ž"},
        {"ΑΒΓ Ώ", "αβγ ώ"},
        {"МОЛОДЕЦ Ёж Ї", "молодец ёж ї"},
        {"×÷ 123 ß", "×÷ 123 ß"},
        {"bad \xff byte", "bad \xff byte"},
    };
    for (const Case& c : cases) EXPECT_EQ(AudioClips::FoldCase(c.text), c.folded) << c.text;
}

// Every row of the voice table and of the effect table has its generated clip, in the folder its
// language loads from.
TEST(GeneratedClipsTest, EveryTableRowHasItsClip) {
    Resources::SetRoot({});
    AudioClips::Clear();
    engine::testing::Harness h;
    int rows = 0;
    // Calls onRow with the tab-separated fields of each row. A failed ASSERT inside a lambda
    // leaves only that lambda, so the remaining rows and the other table are still checked.
    auto readRows = [&](const char* table, auto onRow) {
        std::ifstream in(Resources::root() / "Sounds" / table);
        ASSERT_TRUE(in) << table;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            std::stringstream split(line);
            // An empty last field is not produced: a line that ends in a tab gives one field
            // fewer, which the size checks in the callbacks then report.
            for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
            ++rows;
            onRow(fields);
        }
    };
    readRows("voice_lines.tsv", [](const std::vector<std::string>& f) {
        ASSERT_EQ(f.size(), 3u);
        // Only "ru" selects the Russian folder. A row with another language code is looked up in
        // the English one.
        std::string folder = f[1] == "ru" ? "Russian" : "English";
        AudioClipPtr clip = AudioClips::Load("MultiLanguage/" + folder + "/" + f[0]);
        ASSERT_TRUE(clip) << f[0] << " (" << f[1] << ")";
        EXPECT_GT(clip->length(), 0.3f) << f[0];
        EXPECT_LT(clip->length(), 5.f) << f[0];
    });
    readRows("effects.tsv", [](const std::vector<std::string>& f) {
        ASSERT_EQ(f.size(), 2u);
        AudioClipPtr clip = AudioClips::Load("NonLanguage/" + f[0]);
        ASSERT_TRUE(clip) << f[0];
        // True for names that do not begin with "Music - ". Those effects must stay under half a
        // second, while music may be longer.
        if (f[0].rfind("Music - ", 0) != 0) {
            EXPECT_LT(clip->length(), 0.5f) << f[0];
        }
    });
    // Keeps the test from passing on tables that are empty or hold only comments.
    EXPECT_GE(rows, 8);
    EXPECT_EQ(h.CountLogs(LogLevel::Error), 0);
}

}  // namespace
