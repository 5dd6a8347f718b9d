#pragma once
// Varnok::LayerElement: one object whose renderers Varnok::LayerController sorts by height. The
// element records the sorting order each renderer under it had (the object and its descendants,
// inactive ones included) as its default order, and the controller always writes a block offset
// plus that default, so a multi-sprite object keeps its own layering.
//
//   crate.AddComponent<Varnok::LayerElement>();              // sorted with the rest
//   auto& shadow = ground.AddComponent<Varnok::LayerElement>();
//   shadow.lower = true;                                     // below every sorted element
//
// Flags (scene data): sortLayer is the band (a higher band draws above every lower one; a negative
// band is never sorted); ignore holds the element at its default orders; lower / upper put it below
// / above all banded elements, ordered among themselves by lowerUpperPosition. An element below
// another element in the hierarchy is that one's child and takes a block right after it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
class Transform;
}

namespace Varnok {

class LayerElement : public engine::Component {
public:
    struct OrdersLayerParams {
        int defaultOrderInLayer = 0;
        engine::Ref<engine::Renderer> currentRenderer;
        std::string defaultSortingLayerName;  // recorded only
    };

    int sortLayer = 0;
    bool ignore = false;
    bool lower = false;
    bool upper = false;
    int lowerUpperPosition = 0;
    std::vector<engine::Ref<LayerElement>> list_MyChilds;   // rebuilt at every refresh
    std::vector<engine::Ref<LayerElement>> list_MyParents;  // rebuilt at every refresh
    bool iAmChild = false;                                  // rebuilt at every refresh
    std::vector<OrdersLayerParams> list_defaultOrderParams;
    bool isAllowedChangeLayer = true;
    bool isNeedZeroResort = false;

    // Every recorded renderer that still exists gets offset + its default order (unless changing
    // is not allowed).
    void SetTemp__OrderInLayer(int layerStep);
    // Every recorded renderer that still exists gets its default order back.
    void ReturnDefault__OrderInLayer();
    // Records renderers now under the object that are not recorded yet, then renumbers when asked.
    void CheckForNewItems();
    // Default orders become their dense ranks from 0 (equal values share one).
    void RebuildDefaultOrder();
    // The default order of the first record on an object of that name / on that transform; 0 and
    // the log line "LayerWorker-->> Элемент по имени не найден" when there is none.
    int GetDefaultOrderOf(std::string_view itemName) const;
    int GetDefaultOrderOf(const engine::Transform& itemTransform) const;
    // Takes effect at the next refresh.
    void SetSortLayer(int newSortLayer) { sortLayer = newSortLayer; }

    void OnActivate() override;
    void OnBegin() override;

private:
    friend class LayerController;
    bool givenBlock_ = false;  // a parent gave it a block in the refresh under way
};

}  // namespace Varnok
