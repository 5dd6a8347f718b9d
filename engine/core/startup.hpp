#pragma once
// Start-up initialisers: parameterless functions run once per launch, in two phases around the
// zero scene's build (before it, and after it). Within a phase they run in registration order; a
// failing one (it throws) is logged as an error with its message and the next one runs.
// Registration is explicit (app/main.cpp and the test harness call the Register...() functions of
// each layer in a fixed order); nothing registers itself from a static.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StartupPhase { BeforeSceneLoad, AfterSceneLoad };

class Startup {
public:
    static void Register(StartupPhase phase, std::string name, std::function<void()> initialiser);
    static void Run(StartupPhase phase);
    static void Clear();
    static int Count(StartupPhase phase);
    // The names of a phase's initialisers in the order they run.
    static std::vector<std::string> Names(StartupPhase phase);
};

}  // namespace engine
