/*
 * Fills the four function slots of TransitionMessages with lambdas that open or close the
 * framework's panels, so the transition code needs to know only the slots. WireTransitionMessages
 * assigns them, replacing whatever they held, and must run before a transition needs a message.
 */
#include "app/transition_messages.hpp"

#include "engine/core/object.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/scenes/transition_messages.hpp"

namespace app {

void WireTransitionMessages() {
    using Zorv::SceneManagement::TransitionMessages;
    TransitionMessages::showNoConnection = [] { Zorv::WarningPanel::ShowNoConnection(true, true); };
    TransitionMessages::showServiceMessage = [](const std::string& text) { Zorv::ServiceMessage::Show(text); };
    TransitionMessages::hideServiceMessage = [] { Zorv::ServiceMessage::Hide(); };
    TransitionMessages::showInternetDialog = [](const TransitionMessages::InternetDialog& dialog) {
        Zorv::WarningPanel& panel = Zorv::WarningPanel::Show(dialog.message, true, true);
        // The callbacks below can outlive the panel, so they hold this reference and test it
        // before each use.
        engine::Ref<Zorv::WarningPanel> shown(&panel);
        if (!dialog.toggleText.empty()) panel.SetToggle(dialog.toggleText, nullptr, dialog.toggleOn);
        if (dialog.endlessProgress) panel.SetEndlessProgress();
        auto accept = dialog.accept;
        panel.OnAccept([shown, accept] {
            // Stays true when the panel is gone before accept runs.
            bool toggle = true;
            if (shown) shown->TryGetToggleValue(toggle);
            if (accept) accept(toggle);
        });
        auto cancel = dialog.cancel;
        panel.OnCancel([cancel] {
            if (cancel) cancel();
        });
        return std::function<void()>([shown] {
            if (shown) shown->HideMessage();
        });
    };
}

}  // namespace app
