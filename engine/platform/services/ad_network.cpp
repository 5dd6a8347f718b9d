/*
 * Keeps the current ad manager, an optional second one and the service settings in a single
 * function-local object, built on first use. Both managers are made lazily: the first request for
 * the current one installs a TestAdNetwork, and the second is made by the current one.
 */
#include "engine/platform/services/ad_network.hpp"

#include "engine/platform/services/test_ad_network.hpp"

namespace engine {
namespace {

struct Service {
    std::unique_ptr<AdNetwork> current;
    std::unique_ptr<AdNetwork> secondary;
    AdServiceSettings settings;
};

Service& S() {
    static Service service;
    return service;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    auto& network = S().current;
    if (!network) network = std::make_unique<TestAdNetwork>();
    return *network;
}

void AdNetwork::SetCurrent(std::unique_ptr<AdNetwork> network) {
    Service& s = S();
    // The second manager came from the network being replaced, so it goes too. References taken
    // earlier from Current() or Secondary() dangle after this call.
    s.secondary.reset();
    s.current = network ? std::move(network) : std::make_unique<TestAdNetwork>();
    s.settings = AdServiceSettings{};
}

AdServiceSettings& AdNetwork::ServiceSettings() { return S().settings; }

AdNetwork& AdNetwork::Secondary() {
    Service& s = S();
    if (!s.secondary) s.secondary = Current().NewManager();
    return *s.secondary;
}

AdNetwork* AdNetwork::FindSecondary() { return S().secondary.get(); }

}  // namespace engine

namespace engine {

// Gives five lines in a fixed order; before initialisation the first reads "FAIL: initialised",
// while the others can be no worse than WARN.
std::vector<std::string> AdNetwork::ValidateIntegration() const {
    std::vector<std::string> findings;
    findings.push_back(std::string(isInitialized() ? "OK" : "FAIL") + ": initialised");
    findings.push_back(std::string(isTestMode() ? "OK" : "WARN") + ": test mode " + (isTestMode() ? "on" : "off"));
    for (AdType type : {AdType::Banner, AdType::Interstitial, AdType::Rewarded}) {
        findings.push_back(std::string(IsEnabled(type) ? "OK" : "WARN") + ": " + std::string(AdTypeName(type)) +
                           (IsEnabled(type) ? " enabled" : " disabled"));
    }
    return findings;
}

}  // namespace engine
