#pragma once
// Zorv::WaitAllowInternet: a wait object with which a routine waits for an allowed internet
// connection: a local network always, carrier data unless the user chose Wi-Fi only. While it
// waits it shows the connection dialog (through TransitionMessages): "waiting for network" when
// there is no connection, "recommended to use Wi-Fi only" with a toggle on carrier data. A new
// state is shown only once it has held for two frames; the dialog closes as the state changes or
// the wait ends. Zorv::NetworkReachabilityHandler holds the shortcuts.
//
//   co_yield Zorv::NetworkReachabilityHandler::WaitAllowLoading();
//   co_yield Zorv::NetworkReachabilityHandler::WaitAllowLoading([&] { return stillWanted; }, nullptr);
//
// Main thread only. State: isUseWiFiOnly (the user's choice, false at start).
#include <functional>
#include <memory>
#include <string>

#include "engine/routine/waits.hpp"

namespace Zorv {

class WaitAllowInternet : public engine::CustomYieldInstruction {
public:
    static constexpr int kNoneSeen = 255;
    static inline bool isUseWiFiOnly = false;

    WaitAllowInternet(std::function<bool()> IsStillWaitReachable, std::function<bool()> isDisplayDialog)
        : IsStillWaitReachable_(std::move(IsStillWaitReachable)),
          isDisplayDialog_(std::move(isDisplayDialog)) {}
    ~WaitAllowInternet() override { HideMessage(); }

    bool keepWaiting() override;
    void HideMessage();
    static void WarningMessageCancel() { isUseWiFiOnly = false; }
    bool dialogVisible() const { return dialogVisible_; }
    int currentReachability() const { return currentReachability_; }

private:
    void ShowDialog(int reachability);
    std::function<bool()> IsStillWaitReachable_;
    std::function<bool()> isDisplayDialog_;
    bool dialogVisible_ = false;
    int currentReachability_ = kNoneSeen;
    std::function<void()> closePanel_;
};

class NetworkReachabilityHandler {
public:
    static bool isUseWiFiOnly() { return WaitAllowInternet::isUseWiFiOnly; }
    static void SetUseWiFiOnly(bool value) { WaitAllowInternet::isUseWiFiOnly = value; }
    static std::string LangTextWaitNetworcConnection();
    static std::shared_ptr<WaitAllowInternet> WaitAllowLoading() {
        return WaitAllowLoading(nullptr, nullptr);
    }
    static std::shared_ptr<WaitAllowInternet> WaitAllowLoading(std::function<bool()> IsStillWaitReachable,
                                                               std::function<bool()> isDisplayDialog) {
        return std::make_shared<WaitAllowInternet>(std::move(IsStillWaitReachable),
                                                   std::move(isDisplayDialog));
    }
};

}  // namespace Zorv
