#pragma once
// Zorv::OrderedViewsManager: one stack of overlay views ordered by an integer order; only the views
// of the highest order are visible, every other registered view is told to hide. When the views of
// the top order leave, those of the next order are told visible again. While a full-screen ad is
// on screen (Zorv::ADS::Core::AdsInterop) every registered view is told hidden; when it closes the
// top order is shown again.
//
//   Zorv::OrderedViewsManager::AddView(&panel, 0);   // 0: one above the current top
//   Zorv::OrderedViewsManager::RemoveView(&panel);   // the next order comes back
//
// Orders passed to AddView: 0 means one above the current top (1 on an empty stack); -1 means 1 on
// a non-empty stack and stays -1 on an empty one; any other value is used as it is. Among equal
// orders the view added later lies higher. Re-adding a view already at that order (or, with 0,
// already at the top order) does nothing; otherwise it moves.
//
// Views are told every time a refresh reaches them. A view that fails in OnVisibilityChanged (or
// was destroyed) is logged with the prefix "Ordered View" and dropped, and that walk ends. A view
// may add or remove views from inside OnVisibilityChanged: the walk then starts over on the stack
// as it is now, so the final answers match the final stack.
//
// Global state: the stack and the visible flag, static for the whole run (ResetForTests clears
// them). The ad subscription is made on first use. Main thread only.
#include <vector>

namespace Zorv {

class IOrderedView;

class OrderedViewsManager {
public:
    static void AddView(IOrderedView* view, int order = 0);
    // A view that is not registered is ignored.
    static void RemoveView(IOrderedView* view);
    // When it differs from global_visible, stores it and runs a full refresh.
    static void SetVisibility(bool visible);
    // A simple refresh tells the top order visible and the next lower order hidden and stops there
    // (lower views are hidden already); a full one, and any refresh under a full-screen ad, tells
    // every view.
    static void Refresh(bool simple = false);

    // False while a full-screen ad is visible.
    static bool global_visible();
    static bool IsRegistered(const IOrderedView* view);
    // The orders of the registered views from the bottom to the top.
    static std::vector<int> Orders();
    static int Count();

    // Empties the stack, sets global_visible and subscribes to the ad bridge again.
    static void ResetForTests();

private:
    static void EnsureInitialised();
    static void HandleFullscreenAdVisibility(bool adVisible);
};

}  // namespace Zorv
