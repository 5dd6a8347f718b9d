#pragma once
// Zorv::SceneManagement::TransitionMessages: the message boxes the transition code shows, reached
// through replaceable hooks so that the scenes module does not depend on the warning panel module.
// The app points them at Zorv::WarningPanel and Zorv::ServiceMessage at start-up; until then (and
// in tests that do not set them) each hook only logs what it would have shown.
//
//   TransitionMessages::showNoConnection = [] { Zorv::WarningPanel::ShowNoConnection(true, true); };
//
// Main thread only.
#include <functional>
#include <string>

namespace Zorv::SceneManagement {

struct TransitionMessages {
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
