/*
 * Records the first quit signal in a flag that the game polls.
 */
#include "engine/platform/quit_signal.hpp"

#include <csignal>

namespace engine {
namespace {

// A signal handler may write this type, and volatile keeps reads fresh.
volatile std::sig_atomic_t gReceived = 0;

void OnQuitSignal(int signal) {
    if (gReceived) {
        // Restoring the default first keeps raise from re-entering this handler.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gReceived = 1;
}

}  // namespace

void QuitSignal::Install() {
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
}

bool QuitSignal::Received() { return gReceived != 0; }

void QuitSignal::ResetForTests() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    gReceived = 0;
}

}  // namespace engine
