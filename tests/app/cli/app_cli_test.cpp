// The game executable's command line as a script meets it: the status it exits with, what it
// prints, and the files it writes. Each case runs the built game in a process of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;  // the exit status, or -1 when the process did not exit by itself
    std::string out;
    std::string err;
};

// Reads in binary so that PNG bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AppCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time apart. A parameterised
        // test's name contains a slash, so this can be a nested path, which create_directories
        // makes in full.
        dir_ = fs::temp_directory_path() / ("starport-cli-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // The environment of this process without the named variables.
    static std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            bool drop = false;
            // Matches the name together with its equals sign at the very start of the entry.
            // Dropping DISPLAY removes "DISPLAY=:0" but keeps "WAYLAND_DISPLAY=wayland-0".
            for (const std::string& name : names) drop |= entry.rfind(name + "=", 0) == 0;
            if (!drop) env.push_back(entry);
        }
        return env;
    }

    // Starts the game without waiting and returns its process id, or -1 on failure. The caller
    // passes the id to Wait, which reaps the process. The pointer arrays refer into argv and
    // envCopy, so both must be complete before the pointers are taken and must live until
    // posix_spawn returns.
    pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        std::vector<std::string> argv{STARPORT_APP_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> cargs;
        for (std::string& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        std::vector<std::string> envCopy = env;
        std::vector<char*> cenv;
        for (std::string& e : envCopy) cenv.push_back(e.data());
        cenv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files, not pipes, so a talkative game cannot block on a full pipe while
        // Wait polls. Each start truncates them, so a test that runs the game several times reads
        // just the latest output.
        posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, STARPORT_APP_BINARY, &actions, nullptr, cargs.data(), cenv.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }

    // Waits for the game to end; one that is still running after a minute is killed (a hang).
    Outcome Wait(pid_t pid) {
        Outcome outcome;
        int status = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // WNOHANG makes waitpid return 0 while the game runs, which leaves room for the deadline
        // check between polls. After a kill, the blocking waitpid reaps the process.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "the game did not end";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A process ended by a signal, including the SIGKILL above, has no exit status and keeps
        // -1, which no real exit status can equal.
        if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
        outcome.out = ReadAll(dir_ / "out.txt");
        outcome.err = ReadAll(dir_ / "err.txt");
        return outcome;
    }

    // Spawns and waits in one call. A failed start is reported as a test failure and gives the
    // default outcome, whose status is -1.
    Outcome Run(const std::vector<std::string>& args, const std::vector<std::string>& drop = {}) {
        const pid_t pid = Spawn(args, EnvironmentWithout(drop));
        if (pid < 0) {
            ADD_FAILURE() << "the game could not be started";
            return {};
        }
        return Wait(pid);
    }

    // True once the process catches the signal (its handler is installed).
    static bool Catches(pid_t pid, int signal) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGINT (2) is 0x2 and
            // SIGTERM (15) is 0x4000, so a mask ending in 4002 means both are caught.
            const std::uint64_t caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (signal - 1)) & 1u;
        }
        return false;
    }

    // A PNG's width and height from its header.
    static std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
        const std::string bytes = ReadAll(file);
        // The width is at byte 16 and the height at byte 20, four bytes each, so 24 bytes are the
        // least that can be read. The name "PNG" follows one leading byte.
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return std::nullopt;
        auto be32 = [&](std::size_t at) {
            int value = 0;
            // Big-endian: the bytes 00 00 03 20 give 3 * 256 + 32 = 800. The cast keeps bytes of
            // 0x80 and above from being sign-extended where char is signed.
            for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        return std::make_pair(be32(16), be32(20));
    }

    std::string Dir(const std::string& name = "") const { return (dir_ / name).string(); }

    fs::path dir_;
};

// --- no display ----------------------------------------------------------------------------------

TEST_F(AppCli, WithoutADisplayItSaysSoOnceAndFailsInsteadOfRunningUnseen) {
    // SDL_VIDEODRIVER is dropped as well, since it could select a driver that needs no display.
    // The exact comparison of the error output also fails on a repeated or additional line.
    const Outcome o = Run({"--frames", "5", "--data-dir", Dir("data")}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "no display: run with --headless\n");
}

TEST_F(AppCli, WithoutADisplayHeadlessRunsAndEndsWell) {
    const Outcome o = Run({"--headless", "--frames", "3", "--data-dir", Dir("data")}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err.find("ALSA"), std::string::npos) << o.err;
}

// --- sizes ---------------------------------------------------------------------------------------

struct SizeCase {
    const char* name;
    const char* size;
    int width;
    int height;
};

// GoogleTest finds this by argument-dependent lookup and prints the size in place of the struct's
// raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.size; }

class AppCliSize : public AppCli, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AppCliSize, TheHeadlessScreenTakesTheSizeAsked) {
    const SizeCase& c = GetParam();
    const std::string shot = Dir("shot.png");
    const Outcome o = Run({"--headless", "--size", c.size, "--frames", "2", "--screenshot", shot, "--data-dir", Dir("data")});
    ASSERT_EQ(o.status, 0) << o.err;
    // An unreadable screenshot gives an empty optional, which never equals a pair, so it fails
    // here too.
    EXPECT_EQ(PngSize(shot), std::make_pair(c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, AppCliSize,
                         ::testing::Values(SizeCase{"Wide", "800x360", 800, 360},
                                           SizeCase{"Tablet", "1024x768", 1024, 768}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(AppCli, BadCommandLinesAreRefusedWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "800"},          {"--size", "0x100"},    {"--size", "800x"},       {"--size", "x360"},
        {"--size", "99999x100"},    {"--size", "800x360x2"}, {"--size", "-5x10"},     {"--size", "8x8"},
        {"--data-dir", ""},         {"--screenshot-at", "3"}, {"--size"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> full = args;
        // Goes in front so that the lone "--size" stays last and really lacks a value; placed
        // after it, "--headless" could be taken for that value. Running headless also keeps a
        // missing display, which exits with 1, from being the reason for the failure.
        full.insert(full.begin(), "--headless");
        const Outcome o = Run(full);
        std::string shown;
        for (const std::string& a : args) shown += "'" + a + "' ";
        EXPECT_EQ(o.status, 2) << shown << o.err;
        EXPECT_FALSE(o.err.empty()) << shown;
    }
}

// --- screenshots ---------------------------------------------------------------------------------

TEST_F(AppCli, NumberedScreenshotsKeepDotsInFolderNames) {
    // The dot in "v1.0" must not be mistaken for the start of a file extension. The number and
    // ".png" belong after the whole name, giving "v1.0/shot-3.png".
    fs::create_directories(Dir("v1.0"));
    const Outcome o = Run({"--headless", "--frames", "4", "--screenshot", Dir("v1.0/shot"), "--screenshot-at", "3",
                           "--data-dir", Dir("data")});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::exists(Dir("v1.0/shot-3.png")));
    EXPECT_FALSE(fs::exists(Dir("v1.0/shot")));
    EXPECT_FALSE(fs::exists(Dir("v1.0/shot.png")));
}

TEST_F(AppCli, AScreenshotThatCannotBeWrittenFailsTheRun) {
    // The folder "missing" is never created, so neither the single nor the numbered screenshot can
    // be written. The command line itself is valid, hence status 1 and not 2.
    const std::vector<std::vector<std::string>> cases = {
        {"--screenshot", Dir("missing/shot.png")},
        {"--screenshot", Dir("missing/shot"), "--screenshot-at", "1"},
    };
    for (const auto& args : cases) {
        std::vector<std::string> full{"--headless", "--frames", "2", "--data-dir", Dir("data")};
        full.insert(full.end(), args.begin(), args.end());
        const Outcome o = Run(full);
        EXPECT_EQ(o.status, 1) << args[1] << "\n" << o.err;
    }
}

// --- signals -------------------------------------------------------------------------------------

TEST_F(AppCli, TermAndInterruptEndTheGameAsClosingItsWindowDoes) {
    for (int signal : {SIGTERM, SIGINT}) {
        // Each signal has its own data folder, so files saved in the SIGTERM run cannot satisfy
        // the check for SIGINT.
        const fs::path data = Dir("data-" + std::to_string(signal));
        const pid_t pid = Spawn({"--headless", "--data-dir", data.string()}, EnvironmentWithout({}));
        // A failed spawn must stop the test here: kill with a pid of -1 would signal every process
        // this user may signal.
        ASSERT_GT(pid, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A signal sent before the handler is installed would end the game by its default action
        // and leave status -1, so the test waits until the kernel reports the signal as caught.
        while (!Catches(pid, signal) && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The loop also ends on its deadline, so the condition is tested again before the signal
        // is sent.
        ASSERT_TRUE(Catches(pid, signal)) << "the game never listened for signal " << signal;
        ::kill(pid, signal);
        const Outcome o = Wait(pid);
        EXPECT_EQ(o.status, 0) << "signal " << signal << "\n" << o.err;
        // The preferences were saved on the way out, as at a normal quit.
        bool saved = false;
        for (const auto& entry : fs::recursive_directory_iterator(data)) saved |= entry.is_regular_file();
        EXPECT_TRUE(saved) << "signal " << signal << ": nothing saved below " << data;
    }
}

}  // namespace
