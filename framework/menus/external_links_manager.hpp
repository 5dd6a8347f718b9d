#pragma once
// Zorv::ExternalLinksManager (obsolete: new views join Zorv::OrderedViewsManager themselves): puts
// an external-link view (a button that leaves the game for a web page) into the ordered views
// stack. A static link lies at order -1000, below every order-0 view, so any dialog above hides it;
// any other link goes on top (order 0). The stack's answers reach the view as Show(visible).
//
//   Zorv::ExternalLinksManager::AddLink(&linkComponent);      // on activation
//   Zorv::ExternalLinksManager::DeleteLink(&linkComponent);   // on deactivation
//
// The manager keeps one wrapper per view (two wrappers of one view are the same view); a null view
// is logged and ignored. State: the wrappers, process-wide; main thread only.
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/views/ordered_view.hpp"

namespace Zorv {

// Obsolete: a view that can be hidden behind higher overlay views.
class IExternalLinkView {
public:
    virtual ~IExternalLinkView() = default;
    virtual bool IsStatic() const = 0;
    virtual void Show(bool visible) = 0;
};

class IExternalLink : public IExternalLinkView {};

class ExternalLinksManager {
public:
    static constexpr int kStaticOrder = -1000;

    class ExternalLinkOrderedView : public IOrderedView {
    public:
        explicit ExternalLinkOrderedView(IExternalLinkView* wrapped) : view(wrapped) {}

        IExternalLinkView* view;

        void OnVisibilityChanged(bool visible) override;
        bool IsSameView(const IOrderedView& other) const override;
        std::size_t Hash() const;
    };

    static void AddLink(IExternalLinkView* view);
    static void DeleteLink(IExternalLinkView* view);

    // Drops every wrapper (the ordered views stack is reset on its own).
    static void ResetForTests();

private:
    static std::vector<std::unique_ptr<ExternalLinkOrderedView>>& wrappers();
};

}  // namespace Zorv
