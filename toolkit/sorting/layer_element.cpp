/*
 * Keeps a record of each renderer under one object with its default sorting order, and writes
 * orders through those records. Activation offers the element to the controller; the begin step
 * collects the renderers first and then offers it again. Each refresh writes an offset plus the
 * default, or the default alone, so repeated refreshes never add up.
 */
#include "toolkit/sorting/layer_element.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "toolkit/sorting/layer_controller.hpp"

namespace Varnok {

namespace {
constexpr const char* kNotFound = "LayerWorker-->> Элемент по имени не найден";
}

void LayerElement::SetTemp__OrderInLayer(int layerStep) {
    if (!isAllowedChangeLayer) return;
    for (const auto& record : list_defaultOrderParams) {
        // The parameter is the whole offset: with 300, defaults 0 and 2 become 300 and 302.
        if (record.currentRenderer) record.currentRenderer->sortingOrder = layerStep + record.defaultOrderInLayer;
    }
}

// Does not look at isAllowedChangeLayer, so defaults come back even where offsets are refused.
void LayerElement::ReturnDefault__OrderInLayer() {
    for (const auto& record : list_defaultOrderParams) {
        if (record.currentRenderer) record.currentRenderer->sortingOrder = record.defaultOrderInLayer;
    }
}

void LayerElement::CheckForNewItems() {
    for (engine::Renderer* renderer : gameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        const bool known = std::any_of(list_defaultOrderParams.begin(), list_defaultOrderParams.end(),
                                       [renderer](const OrdersLayerParams& r) { return r.currentRenderer == renderer; });
        if (known) continue;
        // The order found now becomes the default, so a renderer has to be recorded before an
        // offset is written to it.
        list_defaultOrderParams.push_back({renderer->sortingOrder, renderer, renderer->sortingLayerName()});
    }
    if (isNeedZeroResort) RebuildDefaultOrder();
}

void LayerElement::RebuildDefaultOrder() {
    std::stable_sort(list_defaultOrderParams.begin(), list_defaultOrderParams.end(),
                     [](const OrdersLayerParams& a, const OrdersLayerParams& b) {
                         return a.defaultOrderInLayer < b.defaultOrderInLayer;
                     });
    int rank = -1;
    bool first = true;
    int previous = 0;
    for (auto& record : list_defaultOrderParams) {
        // Defaults -5, 3, 3, 10 become 0, 1, 1, 2. The `first` flag lets the lowest value open
        // rank 0 even when it equals the initial `previous`.
        if (first || record.defaultOrderInLayer != previous) ++rank;
        first = false;
        // Saved before the rank overwrites it, because the next record is compared with the old
        // value.
        previous = record.defaultOrderInLayer;
        record.defaultOrderInLayer = rank;
    }
}

int LayerElement::GetDefaultOrderOf(std::string_view itemName) const {
    for (const auto& record : list_defaultOrderParams) {
        if (record.currentRenderer && record.currentRenderer->gameObject().name == itemName) {
            return record.defaultOrderInLayer;
        }
    }
    engine::Log::Info(kNotFound);
    return 0;
}

int LayerElement::GetDefaultOrderOf(const engine::Transform& itemTransform) const {
    for (const auto& record : list_defaultOrderParams) {
        if (record.currentRenderer && &record.currentRenderer->transform() == &itemTransform) {
            return record.defaultOrderInLayer;
        }
    }
    engine::Log::Info(kNotFound);
    return 0;
}

void LayerElement::OnActivate() {
    // With no controller yet, nothing is lost: OnBegin offers the element again, and the
    // controller's own begin step searches for elements.
    if (LayerController::instance) LayerController::instance->AddNewJustInstWorker(*this);
}

void LayerElement::OnBegin() {
    CheckForNewItems();
    if (LayerController::instance) LayerController::instance->AddNewJustInstWorker(*this);
}

}  // namespace Varnok
