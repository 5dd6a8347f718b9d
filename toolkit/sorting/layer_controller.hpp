#pragma once
// Varnok::LayerController: one per scene; sorts its LayerElements so that an object lower on the
// screen draws in front of one higher up. Each refresh hands out blocks of `layerStep` sorting
// orders from the top of the screen downwards, band by band (sortLayer 0 first), each element
// directly followed by the elements below it in the hierarchy; lower elements get the orders just
// below 0 (k - layerStep for the k-th by lowerUpperPosition), upper elements blocks after every
// banded one (layerStep x (k + N + 1), N the number of listed elements). Ignored elements, elements
// both lower and upper, and child elements no parent gave a block return to their default orders.
//
// It refreshes twice at the end of its first frame, then every `updateIntencity` scaled seconds.
// Elements that become active are listed at once; the elements offered in one frame share one
// refresh in the controller's late tick, before the frame is drawn (so 50 crates spawned together
// cost one refresh, not 50). Heights are world y.
// Main thread only. State: `instance`, the controller created last (a Ref: empty once it is gone).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/routine/routine.hpp"

namespace engine {
class GameObject;
}

namespace Varnok {

class LayerElement;

class LayerController : public engine::Component {
public:
    static inline engine::Ref<LayerController> instance;

    float updateIntencity = 0.5f;  // seconds between refreshes
    std::vector<engine::Ref<LayerElement>> list_LayerElements;
    int layerStep = 100;
    int curDeltaCounter = 0;

    // The refresh, now.
    void ManualLayerRefresh();
    // Drops destroyed elements, lets every element record new renderers, then refreshes now.
    void RefreshAllLists_AddNewItems();
    void RemoveNulls();
    // Lists a new element; the refresh follows before the frame is drawn.
    void AddNewJustInstWorker(LayerElement& lw);
    // The same for an object's element; an object without one logs "НЕТ ВОРКЕРА".
    void AddNewJustInstWorker(engine::GameObject& go);
    // The highest band of the listed elements, at least 0.
    int GetMaxOrder() const;
    // True while a refresh is owed for elements offered this frame.
    bool refreshPending() const { return refreshPending_; }

    // Late in the frame, so elements offered by other late ticks are in.
    int ExecutionOrder() const override { return 1000; }
    void OnCreate() override;
    void OnBegin() override;
    void LateTick() override;

private:
    engine::Routine Refreshing();
    bool refreshPending_ = false;
};

}  // namespace Varnok
