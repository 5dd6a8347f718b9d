/*
 * Sends each transition message either to the hook set for it or to the framework's own panel or
 * service line. A set hook takes over entirely: the function returns before the default is
 * touched. Only the connection dialog hands something back, a closer that the caller keeps and
 * runs when the dialog has to go.
 */
#include "framework/scenes/transition_messages.hpp"

#include "engine/core/object.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/messages/warning_panel.hpp"

namespace Zorv::SceneManagement {

void TransitionMessages::ShowNoConnection() {
    if (showNoConnection) {
        showNoConnection();
        return;
    }
    WarningPanel::ShowNoConnection(true, true);
}

void TransitionMessages::ShowServiceMessage(const std::string& text) {
    if (showServiceMessage) {
        showServiceMessage(text);
        return;
    }
    ServiceMessage::Show(text);
    ServiceMessage::SetPosition(kServiceMessagePosition);
    ServiceMessage::SetAlligment(kServiceMessageAlignment);
}

void TransitionMessages::HideServiceMessage() {
    if (hideServiceMessage) {
        hideServiceMessage();
        return;
    }
    ServiceMessage::Hide();
}

std::function<void()> TransitionMessages::ShowInternetDialog(const InternetDialog& dialog) {
    if (showInternetDialog) return showInternetDialog(dialog);
    WarningPanel& panel = WarningPanel::Show(dialog.message, true, true);
    // The accept callback and the closer capture this Ref instead of the bare reference, so a
    // panel that is gone by then tests false and is not touched.
    engine::Ref<WarningPanel> shown(&panel);
    if (!dialog.toggleText.empty()) panel.SetToggle(dialog.toggleText, nullptr, dialog.toggleOn);
    if (dialog.endlessProgress) panel.SetEndlessProgress();
    auto accept = dialog.accept;
    panel.OnAccept([shown, accept] {
        // This is the value accept receives when the panel no longer exists.
        bool toggle = true;
        if (shown) shown->TryGetToggleValue(toggle);
        if (accept) accept(toggle);
    });
    auto cancel = dialog.cancel;
    panel.OnCancel([cancel] {
        if (cancel) cancel();
    });
    return [shown] {
        if (shown) shown->HideMessage();
    };
}

}  // namespace Zorv::SceneManagement
