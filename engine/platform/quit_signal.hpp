#pragma once
// QuitSignal: SIGTERM and SIGINT ask the game to end the way closing its window does (the quit
// hooks run and the preferences are saved). Install() is called once by the game executable; the
// backends read Received() with their events. A second signal while the game is still ending ends
// the process at once, as if nothing were installed.
namespace engine {

class QuitSignal {
public:
    static void Install();
    static bool Received();
    // Back to the defaults and no signal received (tests).
    static void ResetForTests();
};

}  // namespace engine
