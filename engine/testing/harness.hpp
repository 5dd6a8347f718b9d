#pragma once
// Harness: a headless runtime for tests. It creates a World with temporary persistent and cache
// folders, a fixed frame step, a seeded random generator and captured logs, and steps frames on
// demand. Typical use:
//
//   engine::testing::Harness h;
//   engine::SceneManager::RegisterScene("Demo", BuildDemo);
//   h.Start("Demo");                        // start-up sequence with "Demo" as the zero scene
//   h.RunUntil([]{ return Done(); }, 5.f);  // frames until the condition holds (false on timeout)
//   EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "not in the build"));
//
// Everything is destroyed with the harness; each test binary runs each test in its own process, so
// static registries start fresh.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/key_code.hpp"
#include "engine/math/vector2.hpp"

namespace engine::testing {

struct HarnessOptions {
    float frameStep = 1.f / 60.f;  // seconds per frame
    unsigned seed = 12345;         // engine::Random seed
    bool echoLogs = false;         // also print log lines to stderr
};

class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& world() { return *world_; }

    // The start-up sequence: before-scene initialisers, the zero scene, after-scene initialisers.
    // A name missing from the build starts an empty run-time scene of that name.
    void Start(const std::string& zeroScene = "InitScene");

    void Step(int frames = 1);
    // Frames until `seconds` of frame time passed.
    void RunFor(float seconds);
    // Frames until the condition holds (checked before each frame); false on timeout (frame time).
    bool RunUntil(const std::function<bool()>& condition, float timeoutSeconds);
    int frame() const;

    // --- logs captured since the harness started (or the last ClearLogs) ---
    const std::vector<LogMessage>& logs() const { return logs_; }
    bool HasLog(LogLevel level, std::string_view fragment) const;
    int CountLogs(LogLevel level) const;
    void ClearLogs() { logs_.clear(); }

    // --- injected input at screen points (pixels, lower-left origin); drives the mouse, touch 0 and
    // everything built on them. Each call steps the frames it needs. ---
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    // Down in one frame, up in the next.
    void Tap(Vector2 screen);
    // Down at `from`, moves over `seconds` of frames, up at `to`.
    void Drag(Vector2 from, Vector2 to, float seconds = 0.3f);
    // Down in one frame, up in the next.
    void Key(KeyCode key);

    // An active object by path from a scene root: "Canvas/Panel/Button".
    static GameObject* FindByPath(std::string_view path);

    const std::filesystem::path& dataDir() const { return dataDir_; }

    bool Screenshot(const std::string& path);

private:
    HarnessOptions options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<World> world_;
    std::vector<LogMessage> logs_;
    int logKey_ = 0;
};

}  // namespace engine::testing
