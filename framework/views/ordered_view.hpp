#pragma once
// Zorv::IOrderedView: an overlay view (dialog, warning panel, banner, external link, ordered scene
// object) that takes part in the ordered views stack (ordered_views_manager.hpp). The stack tells
// the view whether it may be visible; the view shows or hides itself.
//
//   class Panel : public engine::Component, public Zorv::IOrderedView {
//       void OnActivate() override { AddView(); }            // on top of whatever is open
//       void OnDeactivate() override { RemoveView(); }
//       void OnVisibilityChanged(bool visible) override { ... show or hide ... }
//   };
//
// A view is held at most once, by IsSameView: object identity unless a view type says otherwise
// (the banner lifecycles count two objects of one class as one view). A view that is an engine
// object is held weakly: once destroyed, its next notification counts as a failure and drops it.
namespace Zorv {

class IOrderedView {
public:
    virtual ~IOrderedView() = default;

    // Told every time the stack refreshes, whether or not the answer changed.
    virtual void OnVisibilityChanged(bool visible) = 0;
    // The stack's equality test; `other` is never this very object.
    virtual bool IsSameView(const IOrderedView& other) const {
        (void)other;
        return false;
    }

    // Shorthands for OrderedViewsManager::AddView(this, order) and RemoveView(this).
    void AddView(int order = 0);
    void RemoveView();
};

}  // namespace Zorv
