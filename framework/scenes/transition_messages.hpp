#pragma once
// Zorv::SceneManagement::TransitionMessages: the message boxes the transition code shows: the
// warning panel's no-connection form (the dead end), the service message of the resource loader
// (bottom centre, its text aligned to the upper right) and the connection dialog of
// WaitAllowInternet, all shown by the framework's own Zorv::WarningPanel and Zorv::ServiceMessage
// in every host (the game, tests, benchmarks). A hook that is set replaces the framework's own
// message (tests that only count calls):
//
//   TransitionMessages::showNoConnection = [&] { ++panels; };
//
// Main thread only.
#include <functional>
#include <string>

namespace Zorv::SceneManagement {

struct TransitionMessages {
    static constexpr int kServiceMessagePosition = 7;   // bottom centre
    static constexpr int kServiceMessageAlignment = 2;  // text upper right

    // The warning panel's no-connection form, above the fade, as an ordered view.
    static inline std::function<void()> showNoConnection;
    // The service message line at the bottom centre, text aligned to the upper right: shows it with
    // the text, or replaces the text of the one shown.
    static inline std::function<void(const std::string&)> showServiceMessage;
    static inline std::function<void()> hideServiceMessage;
    // The connection dialog of WaitAllowInternet, on the warning panel above the fade, as an
    // ordered view. Returns a closer for the dialog, or an empty function when nothing was shown.
    struct InternetDialog {
        std::string message;
        std::string toggleText;            // empty: no toggle
        bool toggleOn = true;              // the toggle's starting state
        bool endlessProgress = false;      // the rotating progress indicator
        std::function<void(bool)> accept;  // closes the panel; gets the toggle's state
        std::function<void()> cancel;      // closes the panel
    };
    static inline std::function<std::function<void()>(const InternetDialog&)> showInternetDialog;

    static void ShowNoConnection();
    static void ShowServiceMessage(const std::string& text);
    static void HideServiceMessage();
    static std::function<void()> ShowInternetDialog(const InternetDialog& dialog);
};

}  // namespace Zorv::SceneManagement
