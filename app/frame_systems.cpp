#include "app/frame_systems.hpp"

#include "engine/runtime/runtime.hpp"
#include "engine/gui/gui_pass.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/services/test_ad_network.hpp"
#include "engine/render/ads_overlay/ads_overlay.hpp"
#include "engine/render/frame_renderer.hpp"

namespace app {

void InstallFrameSystems() { engine::Runtime::AddWorldInstaller([] { InstallFrameSystemsNow(); }); }

void InstallFrameSystemsNow() {
    engine::FrameRenderer::Install();
    engine::GuiPass::Install();
    engine::AdsOverlay::Install();
    // The version check sends a request in the first frame; the library's start-up belongs before it.
    engine::WebRequest::StartLibrary();
}

void PrepareHeadlessRun() {
    if (auto* ads = dynamic_cast<engine::TestAdNetwork*>(&engine::AdNetwork::Current())) {
        engine::TestAdTimings timings = ads->timings();
        timings.autoCloseSeconds = 1.f;
        ads->SetTimings(timings);
    }
}

}  // namespace app
