/*
 * Polls the reachability until it is acceptable or the caller no longer wants to wait, and keeps
 * the dialog in step. keepWaiting makes the decision on each poll, ShowDialog builds the form for
 * the current state, and HideMessage closes it on every path that ends the wait.
 */
#include "framework/scenes/wait_allow_internet.hpp"

#include "engine/platform/platform.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/transition_messages.hpp"

namespace Zorv {

namespace {
bool Russian() {
    return LocalizationManager::GetLanguage() == Languages::Language::Russian;
}
}  // namespace

std::string NetworkReachabilityHandler::LangTextWaitNetworcConnection() {
    return Russian() ? "Ожидание сетевого подключения" : "Waiting for network connection";
}

bool WaitAllowInternet::keepWaiting() {
    const int r = static_cast<int>(engine::Application::internetReachability());
    if (r == 2 || (r == 1 && !isUseWiFiOnly)) {
        HideMessage();
        return false;
    }
    if (IsStillWaitReachable_ && !IsStillWaitReachable_()) {
        HideMessage();
        return false;
    }
    // The field starts at kNoneSeen, so the first poll counts as a change too: readings 0, 0 show
    // nothing on the first poll and can open the dialog on the second.
    if (r != currentReachability_) {
        currentReachability_ = r;
        HideMessage();
        return true;
    }
    if (isDisplayDialog_ && !isDisplayDialog_()) {
        HideMessage();
        return true;
    }
    if (dialogVisible_) return true;
    ShowDialog(r);
    return true;
}

void WaitAllowInternet::ShowDialog(int reachability) {
    SceneManagement::TransitionMessages::InternetDialog dialog;
    if (reachability == 1) {
        dialog.message =
            Russian() ? "Рекомендуется использовать только сеть WiFi" : "Recommended to use WiFi only";
        dialog.toggleText = Russian() ? "Использовать WiFi сеть" : "Using WiFi only";
        dialog.toggleOn = true;
        dialog.accept = [](bool wifiOnly) { isUseWiFiOnly = wifiOnly; };
        // Clearing the choice lets the next poll that reads 1 end the wait.
        dialog.cancel = [] { WarningMessageCancel(); };
    } else {
        dialog.message = NetworkReachabilityHandler::LangTextWaitNetworcConnection();
        dialog.endlessProgress = true;
    }
    closePanel_ = SceneManagement::TransitionMessages::ShowInternetDialog(dialog);
    // Set even when the closer is empty, so the dialog is not requested again on every poll.
    dialogVisible_ = true;
}

void WaitAllowInternet::HideMessage() {
    if (!dialogVisible_) return;
    if (closePanel_) {
        // Moved out before the call, so a nested HideMessage cannot run the same closer twice.
        auto close = std::move(closePanel_);
        closePanel_ = nullptr;
        close();
    }
    dialogVisible_ = false;
}

}  // namespace Zorv
