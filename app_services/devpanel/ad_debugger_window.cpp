/*
 * Keeps one window component per manager index and draws it from live network state. OnDrawGui
 * asks StateLines for new text on each draw, and StateLines resolves the index through NetworkAt
 * and ManagerId, so no state is cached between frames.
 */
#include "app_services/devpanel/ad_debugger_window.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/math/rect.hpp"
#include "engine/platform/services/ad_network.hpp"

namespace Zorv {
namespace {

engine::AdNetwork* NetworkAt(int index) {
    // Index 0 and below give the main network; any higher index gives the same secondary one,
    // which may be null.
    if (index <= 0) return &engine::AdNetwork::Current();
    return engine::AdNetwork::FindSecondary();
}

std::string ManagerId(int index) {
    const auto& ids = engine::AdNetwork::ServiceSettings().managerIds;
    // The range check keeps a bad index from reading outside the list: with two ids, index 2 gives
    // "?".
    return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(index)] : "?";
}

}  // namespace

AdDebuggerWindow& AdDebuggerWindow::Open(int index) {
    for (AdDebuggerWindow* open : engine::FindObjectsOfType<AdDebuggerWindow>()) {
        if (open->managerIndex == index) return *open;
    }
    engine::GameObject& go = engine::GameObject::Create("AdDebugger " + std::to_string(index));
    engine::DontDestroyOnLoad(go);
    auto& window = go.AddComponent<AdDebuggerWindow>();
    // Set after AddComponent, so code that runs while the component is created still sees the
    // default 0.
    window.managerIndex = index;
    return window;
}

std::vector<std::string> AdDebuggerWindow::StateLines() const {
    std::vector<std::string> lines{"Manager " + std::to_string(managerIndex) + ": " + ManagerId(managerIndex)};
    engine::AdNetwork* network = NetworkAt(managerIndex);
    if (!network) {
        // The manager line is already in the list, so a network that does not exist shows exactly
        // two lines.
        lines.emplace_back("Not created");
        return lines;
    }
    lines.push_back(std::string("Initialized: ") + (network->isInitialized() ? "yes" : "no"));
    lines.push_back(std::string("Test mode: ") + (network->isTestMode() ? "yes" : "no"));
    for (engine::AdType type : {engine::AdType::Banner, engine::AdType::Interstitial, engine::AdType::Rewarded}) {
        const std::string last = network->LastActiveMediation(type);
        // Enabled is tested before ready, so a disabled kind never reads as loading. An enabled
        // kind that is not ready, with last mediation "X", gives "loading (X)".
        lines.push_back(std::string(engine::AdTypeName(type)) + ": " +
                        (network->IsEnabled(type) ? (network->IsReady(type) ? "ready" : "loading") : "disabled") +
                        (last.empty() ? "" : " (" + last + ")"));
    }
    lines.push_back("Banner: " + std::string(engine::AdPositionName(network->bannerPosition())) +
                    (network->isBannerVisible() ? ", visible" : ", hidden"));
    // The cast drops the fraction, so 30.9 shows as 30 s.
    lines.push_back("Interstitial interval: " + std::to_string(static_cast<int>(network->interstitialIntervalSeconds())) +
                    " s");
    return lines;
}

void AdDebuggerWindow::OnDrawGui() {
    const std::string title = "Ad debugger " + std::to_string(managerIndex);
    // Each index shifts the window 30 units to the right: index 0 starts at x 40, index 1 at 70.
    if (!engine::Gui::BeginWindow(title, engine::Rect(40.f + 30.f * static_cast<float>(managerIndex), 80.f, 380.f, 260.f))) {
        return;
    }
    for (const std::string& line : StateLines()) engine::Gui::Label(line);
    // The press is kept in a local so that EndWindow still closes the window begun above before
    // the object is destroyed.
    const bool close = engine::Gui::Button("Close");
    engine::Gui::EndWindow();
    if (close) engine::Destroy(gameObject());
}

}  // namespace Zorv
