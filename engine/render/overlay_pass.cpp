#include "engine/render/overlay_pass.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

struct Pass {
    int key;
    int order;
    std::function<void(RenderDevice&)> draw;
};

std::vector<Pass>& Passes() {
    static std::vector<Pass> passes;
    return passes;
}

}  // namespace

int OverlayPass::Add(int order, std::function<void(RenderDevice&)> draw) {
    static int nextKey = 1;
    auto& passes = Passes();
    const int key = nextKey++;
    Pass pass{key, order, std::move(draw)};
    auto at = std::upper_bound(passes.begin(), passes.end(), order, [](int o, const Pass& p) { return o < p.order; });
    passes.insert(at, std::move(pass));
    return key;
}

void OverlayPass::Remove(int key) {
    std::erase_if(Passes(), [key](const Pass& p) { return p.key == key; });
}

void OverlayPass::DrawAll(RenderDevice& device) {
    // A pass may add or remove passes while it draws; those take effect next frame.
    std::vector<Pass> snapshot = Passes();
    for (const Pass& pass : snapshot) {
        try {
            pass.draw(device);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

namespace {
int gHiddenScene = 0;
}  // namespace

void OverlayPass::SetHiddenScene(int sceneHandle) { gHiddenScene = sceneHandle; }

int OverlayPass::hiddenScene() { return gHiddenScene; }

}  // namespace engine
