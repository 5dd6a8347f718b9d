#pragma once
// The engine clock. All game timing reads it; nothing above the runtime reads the wall clock.
// Seconds throughout. Scaled time stands still at time scale 0; unscaled time never does.
// The frame loop advances it; tests advance it through the harness.
namespace engine {

class Time {
public:
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static double timeAsDouble() { return time_; }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
    static int frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    // True while FixedTick hooks and the physics step run (deltaTime then reads the fixed step).
    static bool inFixedTimeStep() { return inFixedStep_; }

    // Negative, NaN or infinite values are refused with a logged error.
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);

    // --- driven by the frame loop ---
    // Starts frame N+1 with the given real elapsed time (clamped to maximumDeltaTime).
    static void BeginFrame(float realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded() { levelLoadTime_ = time_; }
    static void Reset();

private:
    static inline float deltaTime_ = 0.f;
    static inline float frameDeltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline double fixedTime_ = 0.0;
    static inline double levelLoadTime_ = 0.0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1.f;
    static inline float maximumDeltaTime_ = 1.f / 3.f;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

// The one rule for "the clock has reached it", for seconds waits, timed calls and delayed destroys.
// Float frame steps do not add up exactly (50 steps of 0.02 s fall a hair short of one second), so a
// deadline less than kClockTolerance seconds ahead counts as reached.
inline constexpr double kClockTolerance = 1e-5;
inline bool ClockHasReached(double now, double deadline) { return now + kClockTolerance >= deadline; }

}  // namespace engine
