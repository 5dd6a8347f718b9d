#include "engine/platform/services/ad_network.hpp"

#include "engine/platform/services/test_ad_network.hpp"

namespace engine {
namespace {

std::unique_ptr<AdNetwork>& CurrentNetwork() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}

}  // namespace

AdNetwork& AdNetwork::Current() {
    auto& network = CurrentNetwork();
    if (!network) network = std::make_unique<TestAdNetwork>();
    return *network;
}

void AdNetwork::SetCurrent(std::unique_ptr<AdNetwork> network) {
    CurrentNetwork() = network ? std::move(network) : std::make_unique<TestAdNetwork>();
}

}  // namespace engine
