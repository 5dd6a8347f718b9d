/*
 * Keeps a program-wide list of drawing callbacks sorted by order and runs them from low to high,
 * so later ones land on top. Before drawing, it looks for the topmost pass that reports covering
 * the screen and starts there, skipping what lies beneath. A standard exception from a callback is
 * logged and the remaining passes still run.
 */
#include "engine/render/overlay_pass.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/render/render_device.hpp"

namespace engine {
namespace {

struct Pass {
    int key;
    int order;
    std::function<void(RenderDevice&)> draw;
    std::function<bool()> coversScreen;
};

std::vector<Pass>& Passes() {
    static std::vector<Pass> passes;
    return passes;
}

}  // namespace

// The index of the topmost pass that covers the screen, -1 for none.
int TopmostCover(const std::vector<Pass>& passes) {
    for (int i = static_cast<int>(passes.size()) - 1; i >= 0; --i) {
        const Pass& pass = passes[static_cast<std::size_t>(i)];
        if (!pass.coversScreen) continue;
        try {
            // A callback that throws counts as not covering, and the search goes on to the pass
            // below.
            if (pass.coversScreen()) return i;
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
    return -1;
}

int OverlayPass::Add(int order, std::function<void(RenderDevice&)> draw, std::function<bool()> coversScreen) {
    static int nextKey = 1;
    auto& passes = Passes();
    // Keys start at 1 and increase, so a removed pass's key is not handed out again.
    const int key = nextKey++;
    Pass pass{key, order, std::move(draw), std::move(coversScreen)};
    // Inserts after passes of equal order: adding 10 to 0, 10, 20 gives 0, 10, new 10, 20, so
    // among equals the latest draws on top.
    auto at = std::upper_bound(passes.begin(), passes.end(), order, [](int o, const Pass& p) { return o < p.order; });
    passes.insert(at, std::move(pass));
    return key;
}

void OverlayPass::Remove(int key) {
    std::erase_if(Passes(), [key](const Pass& p) { return p.key == key; });
}

namespace {
int gDrawSerial = 0;
}  // namespace

bool OverlayPass::CoversScreen() {
    // The serial counts calls to this method; DrawAll does not change it.
    ++gDrawSerial;
    return TopmostCover(Passes()) >= 0;
}

int OverlayPass::drawSerial() { return gDrawSerial; }

void OverlayPass::DrawAll(RenderDevice& device) {
    // A pass may add or remove passes while it draws; those take effect next frame.
    std::vector<Pass> snapshot = Passes();
    // A device that only prepares runs the covered passes too, since -1 makes the loop start at
    // the first.
    const int cover = device.preparesOnly() ? -1 : TopmostCover(snapshot);
    for (std::size_t i = static_cast<std::size_t>(std::max(cover, 0)); i < snapshot.size(); ++i) {
        const Pass& pass = snapshot[i];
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
