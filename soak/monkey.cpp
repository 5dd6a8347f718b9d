// The monkey soak: visits every scene of the build headless, as the game registers them, and feeds
// each seeded random taps, drags, swipes, holds and keys (Escape among them) for a fixed number of
// frames, the way a small child plays. A visit fails when the runtime logs an error of its own (an
// exception, a null reference, a failed assertion); the address and undefined-behaviour sanitizers
// of the asan build catch the rest. Each scene is then visited four times alike (one seed, 300
// frames): the last two must not leave more heap than the first two, so a visit that leaks is
// caught while caches that are bounded by design may rise and fall.
//
//   soak_monkey [--frames N] [--minutes M] [--seed S] [--scene NAME]
//     --frames N   frames per visit (default 1000)
//     --minutes M  after the first round, go on with new seeds until M minutes have passed
//     --seed S     the first round's seed (default 1); a failure prints the seed that replays it
//     --scene NAME visit only NAME
// Prints one line per scene and a summary; exits 1 on any failure.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/frame_systems.hpp"
#include "app/registration.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/ads_overlay/ads_overlay.hpp"
#include "engine/render/frame_renderer.hpp"
#include "engine/testing/harness.hpp"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STARPORT_SOAK_ASAN 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace {

using engine::KeyCode;
using engine::Vector2;

constexpr std::size_t kHeapSlack = 64 * 1024;  // allocator rounding and lazily grown pools
constexpr int kRepeatFrames = 300;             // frames of each alike visit that checks the heap
constexpr int kAlikeVisits = 6;

std::size_t HeapInUse() {
#ifdef STARPORT_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Random play for exactly `frames` frames; the pointer is always let go by the last frame.
class Monkey {
public:
    Monkey(engine::testing::Harness& harness, unsigned seed) : h_(harness), random_(seed) {}

    void Play(int frames) {
        left_ = frames;
        while (left_ > 0) {
            if (left_ < 3) {
                Idle(left_);
                break;
            }
            switch (Pick(0, 9)) {
                case 0: case 1: case 2: Tap(); break;
                case 3: case 4: Drag(Pick(10, 40)); break;
                case 5: Drag(Pick(2, 5)); break;  // a swipe
                case 6: Hold(); break;
                case 7: case 8: Key(); break;
                default: Idle(Pick(1, 30)); break;
            }
        }
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    Vector2 Point() {
        // A little beyond the edges too: children's fingers slide off the screen.
        return {static_cast<float>(Pick(-10, engine::Screen::width() + 10)),
                static_cast<float>(Pick(-10, engine::Screen::height() + 10))};
    }
    void Frame() {
        if (left_ <= 0) return;
        h_.Step();
        --left_;
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Down(Vector2 at) {
        engine::Input::FeedMouseMove(at);
        engine::Input::FeedMouseButton(0, true, at);
        Frame();
    }
    void Up(Vector2 at) {
        engine::Input::FeedMouseButton(0, false, at);
        Frame();
    }
    void Tap() {
        Vector2 at = Point();
        Down(at);
        Up(at);
    }
    void Drag(int steps) {
        Vector2 from = Point(), to = Point();
        Down(from);
        for (int i = 1; i <= steps && left_ > 1; ++i) {
            engine::Input::FeedMouseMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        Up(to);
    }
    void Hold() {
        Vector2 at = Point();
        Down(at);
        Idle(std::min(Pick(30, 90), left_ - 1));  // one frame stays for the release
        Up(at);
    }
    void Key() {
        static constexpr KeyCode kKeys[] = {KeyCode::Escape, KeyCode::Escape, KeyCode::Space, KeyCode::Return,
                                            KeyCode::Backspace, KeyCode::LeftArrow, KeyCode::RightArrow,
                                            KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::Alpha1, KeyCode::A,
                                            KeyCode::F12};
        KeyCode key = kKeys[Pick(0, static_cast<int>(std::size(kKeys)) - 1)];
        engine::Input::FeedKey(key, true);
        Frame();
        engine::Input::FeedKey(key, false);
        Frame();
    }

    engine::testing::Harness& h_;
    std::mt19937 random_;
    int left_ = 0;
};

bool RuntimeFault(const engine::LogMessage& m) {
    if (m.level == engine::LogLevel::Exception) return true;
    if (m.level != engine::LogLevel::Error) return false;
    for (const char* sign : {"null reference", "NullReference", "Assertion", "assertion"}) {
        if (m.text.find(sign) != std::string::npos) return true;
    }
    return false;
}

struct Visit {
    std::vector<std::string> faults;
    int frames = 0;
};

Visit VisitScene(const std::string& scene, unsigned seed, int frames) {
    std::printf("visit %s seed=%u frames=%d\n", scene.c_str(), seed, frames);
    std::fflush(stdout);
    Visit visit;
    engine::testing::Harness h({.seed = seed});
    // The game's frame systems: the harness has the immediate GUI; the renderer and the ads' overlay.
    engine::FrameRenderer::Install();
    engine::AdsOverlay::Install();
    app::PrepareHeadlessRun();
    h.Start(scene);
    const int before = h.frame();
    Monkey(h, seed).Play(frames);
    visit.frames = h.frame() - before;
    for (const engine::LogMessage& m : h.logs()) {
        if (RuntimeFault(m)) visit.faults.push_back(m.text);
    }
    return visit;
}

struct Options {
    int frames = 1000;
    double minutes = 0;
    unsigned seed = 1;
    std::string scene;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            std::fprintf(stderr, "soak_monkey: %s needs a value\n", arg.c_str());
            std::exit(2);
        }
        ++i;
        if (arg == "--frames") options.frames = std::atoi(value);
        else if (arg == "--minutes") options.minutes = std::atof(value);
        else if (arg == "--seed") options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (arg == "--scene") options.scene = value;
        else {
            std::fprintf(stderr, "soak_monkey: unknown option %s\n", arg.c_str());
            std::exit(2);
        }
    }
    if (options.frames < 1) options.frames = 1;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    app::RegisterEverything();
    std::vector<std::string> scenes;
    for (int i = 0; i < engine::SceneManager::sceneCountInBuildSettings(); ++i) {
        std::string name = engine::SceneManager::GetSceneNameByBuildIndex(i);
        if (options.scene.empty() || name == options.scene) scenes.push_back(name);
    }
    if (scenes.empty()) {
        std::fprintf(stderr, "soak_monkey: no scene \"%s\" in the build\n", options.scene.c_str());
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    auto elapsedMinutes = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    };
    int failures = 0;
    long long visits = 0, frames = 0;
    auto report = [&](const std::string& scene, unsigned seed, const Visit& visit, int length) {
        ++visits;
        frames += visit.frames;
        for (const std::string& fault : visit.faults) {
            ++failures;
            std::printf("FAIL %s seed=%u: %s\n  replay: soak_monkey --scene %s --seed %u --frames %d\n",
                        scene.c_str(), seed, fault.c_str(), scene.c_str(), seed, length);
        }
    };

    // First round: every scene once for the full frames, then six times alike (one seed, fewer
    // frames). Caches bounded by design (draw lists per camera, sprites, the rasters the renderer
    // keeps across visits and lets go by age) may rise and fall between visits and take a few
    // visits to settle; a leak rises every time, so the last two alike visits must not leave more
    // heap than the two before them did.
    const int repeatFrames = std::min(options.frames, kRepeatFrames);
    for (const std::string& scene : scenes) {
        std::size_t heap[kAlikeVisits + 1];
        std::string figures;
        for (int i = 0; i <= kAlikeVisits; ++i) {
            const int length = i == 0 ? options.frames : repeatFrames;
            report(scene, options.seed, VisitScene(scene, options.seed, length), length);
            malloc_trim(0);
            heap[i] = HeapInUse();
            figures += (i ? ", " : "") + std::to_string(heap[i]);
        }
        const long long before = static_cast<long long>(std::max(heap[kAlikeVisits - 3], heap[kAlikeVisits - 2]));
        const long long after = static_cast<long long>(std::max(heap[kAlikeVisits - 1], heap[kAlikeVisits]));
        std::printf("scene %s: heap after visits %s bytes (growth %lld)\n", scene.c_str(), figures.c_str(),
                    after - before);
        if (after - before > static_cast<long long>(kHeapSlack)) {
            ++failures;
            std::printf("FAIL %s seed=%u: the heap grew by %lld bytes over repeated visits\n"
                        "  replay: soak_monkey --scene %s --seed %u --frames %d\n",
                        scene.c_str(), options.seed, after - before, scene.c_str(), options.seed, options.frames);
        }
    }
    const std::size_t heapAfterFirstRound = HeapInUse();

    // Further rounds with new seeds, until the time is spent.
    unsigned seed = options.seed;
    int rounds = 1;
    while (options.minutes > 0 && elapsedMinutes() < options.minutes) {
        ++seed;
        ++rounds;
        for (const std::string& scene : scenes)
            report(scene, seed, VisitScene(scene, seed, options.frames), options.frames);
    }
    malloc_trim(0);
    std::printf("soak: %zu scenes, %d rounds, %lld visits, %lld frames in %.1f minutes; heap %zu bytes after the "
                "first round, %zu at the end; %d failures\n",
                scenes.size(), rounds, visits, frames, elapsedMinutes(), heapAfterFirstRound, HeapInUse(), failures);
    return failures ? 1 : 0;
}
