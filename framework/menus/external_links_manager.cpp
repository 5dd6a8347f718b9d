/*
 * Adapts link views to the ordered views stack through wrappers owned here. The stack is handed
 * raw wrapper pointers, so a wrapper must leave the stack before it is destroyed. Views are
 * matched by address, and the caller keeps ownership of them.
 */
#include "framework/menus/external_links_manager.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/log.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace Zorv {

void ExternalLinksManager::ExternalLinkOrderedView::OnVisibilityChanged(bool visible) {
    if (view) view->Show(visible);
}

bool ExternalLinksManager::ExternalLinkOrderedView::IsSameView(const IOrderedView& other) const {
    // The cast gives null for any other kind of ordered view, which is then never the same view.
    const auto* wrapper = dynamic_cast<const ExternalLinkOrderedView*>(&other);
    return wrapper && wrapper->view == view;
}

std::size_t ExternalLinksManager::ExternalLinkOrderedView::Hash() const { return std::hash<const void*>{}(view); }

std::vector<std::unique_ptr<ExternalLinksManager::ExternalLinkOrderedView>>& ExternalLinksManager::wrappers() {
    // Holding the wrappers by unique_ptr keeps their addresses fixed when the vector grows, so
    // pointers given to the stack stay valid.
    static std::vector<std::unique_ptr<ExternalLinkOrderedView>> list;
    return list;
}

void ExternalLinksManager::AddLink(IExternalLinkView* view) {
    if (!view) {
        engine::Log::Error("ExternalLink Views: You trying add is NULL");
        return;
    }
    auto& list = wrappers();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w->view == view; });
    ExternalLinkOrderedView* wrapper = it != list.end() ? it->get() : nullptr;
    if (!wrapper) {
        list.push_back(std::make_unique<ExternalLinkOrderedView>(view));
        wrapper = list.back().get();
    }
    // Adding a view again reuses its wrapper but asks IsStatic anew and passes the wrapper to the
    // stack once more.
    OrderedViewsManager::AddView(wrapper, view->IsStatic() ? kStaticOrder : 0);
}

void ExternalLinksManager::DeleteLink(IExternalLinkView* view) {
    if (!view) {
        engine::Log::Error("ExternalLink Views: You trying delete is NULL");
        return;
    }
    auto& list = wrappers();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w->view == view; });
    if (it == list.end()) return;
    // Must come before the erase, which destroys the wrapper.
    OrderedViewsManager::RemoveView(it->get());
    list.erase(it);
}

void ExternalLinksManager::ResetForTests() {
    for (const auto& wrapper : wrappers()) OrderedViewsManager::RemoveView(wrapper.get());
    wrappers().clear();
}

}  // namespace Zorv
