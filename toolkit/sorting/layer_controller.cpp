/*
 * Turns the heights of the listed elements into sorting orders for their renderers. Offering an
 * element lists it and sets a flag; the full pass runs from the late tick, the timed routine or a
 * direct call, and clears that flag. A pass sorts the list by height, rebuilds the parent and
 * child links from the transform hierarchy, then walks the list band by band with one running
 * counter. The offsets go to the elements, which add their own default orders.
 */
#include "toolkit/sorting/layer_controller.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/waits.hpp"
#include "toolkit/sorting/layer_element.hpp"

namespace Varnok {

namespace {

bool Listed(const std::vector<engine::Ref<LayerElement>>& list, const LayerElement& element) {
    return std::any_of(list.begin(), list.end(), [&element](const auto& e) { return e.get() == &element; });
}

// Lower or upper elements by position; the k-th gets offset(k).
template <class Offset>
void PlaceInOrder(std::vector<LayerElement*>& elements, Offset offset) {
    // Stable, so elements with equal positions stay in the order they were collected: by band,
    // then from the top of the screen down.
    std::stable_sort(elements.begin(), elements.end(),
                     [](const LayerElement* a, const LayerElement* b) { return a->lowerUpperPosition < b->lowerUpperPosition; });
    for (std::size_t k = 0; k < elements.size(); ++k) elements[k]->SetTemp__OrderInLayer(offset(static_cast<int>(k)));
}

}  // namespace

void LayerController::OnCreate() { instance = this; }

void LayerController::OnBegin() {
    for (LayerElement* element : engine::FindObjectsOfType<LayerElement>()) {
        // An element that offered itself before this step is already in the list and must not
        // enter twice.
        if (!Listed(list_LayerElements, *element)) list_LayerElements.emplace_back(element);
    }
    StartRoutine(Refreshing(), "Refreshing");
}

engine::Routine LayerController::Refreshing() {
    co_yield engine::WaitForEndOfFrame{};
    ManualLayerRefresh();
    ManualLayerRefresh();
    while (true) {
        // The interval is read anew for each wait, so a changed value counts from the next wait
        // on.
        co_yield engine::WaitForSeconds{updateIntencity};
        ManualLayerRefresh();
    }
}

void LayerController::LateTick() {
    if (refreshPending_) ManualLayerRefresh();
}

void LayerController::RemoveNulls() {
    std::erase_if(list_LayerElements, [](const engine::Ref<LayerElement>& e) { return !e; });
}

void LayerController::RefreshAllLists_AddNewItems() {
    // Must come before the loop, which dereferences each ref without a test.
    RemoveNulls();
    for (const auto& element : list_LayerElements) element->CheckForNewItems();
    ManualLayerRefresh();
}

void LayerController::AddNewJustInstWorker(LayerElement& lw) {
    if (Listed(list_LayerElements, lw)) return;
    list_LayerElements.emplace_back(&lw);
    refreshPending_ = true;
}

void LayerController::AddNewJustInstWorker(engine::GameObject& go) {
    LayerElement* element = go.GetComponent<LayerElement>();
    if (element == nullptr) {
        engine::Log::Info("НЕТ ВОРКЕРА");
        return;
    }
    // Unlike the overload above, an element that is already listed still leads to a refresh here.
    if (!Listed(list_LayerElements, *element)) list_LayerElements.emplace_back(element);
    refreshPending_ = true;
}

int LayerController::GetMaxOrder() const {
    int highest = 0;
    for (const auto& element : list_LayerElements) {
        if (element) highest = std::max(highest, element->sortLayer);
    }
    return highest;
}

void LayerController::ManualLayerRefresh() {
    // An immediate refresh also settles the one owed to the late tick, so the same frame does not
    // sort twice for it.
    refreshPending_ = false;
    RemoveNulls();
    const int maxBand = GetMaxOrder();

    // Highest first; equal heights keep their order (the same order as adjacent swaps on a strict
    // "lower than" would give).
    std::vector<std::pair<float, engine::Ref<LayerElement>>> byHeight;
    byHeight.reserve(list_LayerElements.size());
    // std::move is only a cast, so the height is still read through a full ref. From here until
    // the loop below puts the sorted refs back, the list entries must not be used.
    for (auto& element : list_LayerElements) byHeight.emplace_back(element->transform().position().y, std::move(element));
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < byHeight.size(); ++i) list_LayerElements[i] = std::move(byHeight[i].second);

    // Each object maps to a list because it may carry more than one LayerElement.
    std::unordered_map<const engine::GameObject*, std::vector<LayerElement*>> byObject;
    for (const auto& element : list_LayerElements) {
        // All elements are reset before any link is made, since the next loop writes into children
        // that can stand anywhere in the list. A leftover givenBlock_ would keep an element from
        // returning to its default orders.
        element->iAmChild = false;
        element->givenBlock_ = false;
        element->list_MyParents.clear();
        element->list_MyChilds.clear();
        byObject[&element->gameObject()].push_back(element.get());
    }
    for (const auto& ref : list_LayerElements) {
        LayerElement& parent = *ref;
        if (parent.transform().childCount() == 0) continue;
        for (engine::Transform* below : parent.transform().Descendants(false)) {
            if (below == &parent.transform()) continue;
            const auto found = byObject.find(&below->gameObject());
            if (found == byObject.end()) continue;
            for (LayerElement* child : found->second) {
                // An inactive child gets no link and iAmChild stays false, so it is placed by its
                // own band and flags.
                if (!child->gameObject().activeInHierarchy()) continue;
                parent.list_MyChilds.emplace_back(child);
                child->iAmChild = true;
                if (!Listed(child->list_MyParents, parent)) child->list_MyParents.emplace_back(&parent);
            }
        }
    }

    std::vector<LayerElement*> lowers;
    std::vector<LayerElement*> uppers;
    for (int band = 0; band <= maxBand; ++band) {
        for (const auto& ref : list_LayerElements) {
            LayerElement* e = ref.get();
            if (e == nullptr || e->sortLayer != band) continue;
            if (!e->ignore && !e->lower && !e->upper && !e->iAmChild) {
                // With layerStep 100, a first element with two children gets 0, its children 100
                // and 200, and the next element 300. The counter runs on across bands, which is
                // what puts a higher band in front.
                e->SetTemp__OrderInLayer(curDeltaCounter);
                curDeltaCounter += layerStep;
                // Children take a block whatever their own band or flags; one that is also
                // collected into lowers or uppers has its offset overwritten after the loops.
                for (const auto& child : e->list_MyChilds) {
                    if (!child) continue;
                    child->SetTemp__OrderInLayer(curDeltaCounter);
                    child->givenBlock_ = true;
                    curDeltaCounter += layerStep;
                }
            } else if (e->lower && !e->ignore && !e->upper) {
                lowers.push_back(e);
            } else if (e->upper && !e->ignore && !e->lower) {
                uppers.push_back(e);
            } else if (!e->givenBlock_) {
                // A child whose parent already gave it a block in this refresh keeps that block.
                e->ReturnDefault__OrderInLayer();
            }
        }
    }
    const int step = layerStep;
    const int count = static_cast<int>(list_LayerElements.size());
    // With layerStep 100 and 5 listed elements, the lowers get -100, -99 and so on, the uppers
    // 600, 700 and so on.
    PlaceInOrder(lowers, [step](int k) { return k - step; });
    PlaceInOrder(uppers, [step, count](int k) { return step * (k + count + 1); });
    // The counter is a member and outlives the pass; without this the next refresh would start
    // where this one ended.
    curDeltaCounter = 0;
}

}  // namespace Varnok
