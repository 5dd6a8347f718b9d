/*
 * Keeps one process-wide stack of views sorted by order and tells them whether they may show.
 * AddView and RemoveView change the stack; Refresh walks it from the top, answering true to views
 * of the top order and false to the others it reaches. A full-screen ad turns globalVisible off,
 * and then every answer is false. Views may change the stack from inside a notification, so the
 * walk uses a copy, and two counters tell it when that copy is outdated. A view that throws or is
 * found destroyed loses its place.
 */
#include "framework/views/ordered_views_manager.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/delegate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/base/utils.hpp"
#include "framework/views/ordered_view.hpp"

namespace Zorv {

namespace {

struct ViewNode {
    int order = 0;
    // Not owned. A view that is no engine object must leave the stack before it dies, since
    // nothing here can notice its end.
    IOrderedView* value = nullptr;
    // Set when the view is an engine object: it is then held weakly and compared by instance id,
    // because the address of a destroyed view may be reused by a new one.
    bool isObject = false;
    std::uint64_t instanceId = 0;
    engine::RefBase alive;
    // Nodes are shared with the copies that walks hold, so this mark reaches a walk already under
    // way.
    bool removed = false;
};
using NodePtr = std::shared_ptr<ViewNode>;

struct State {
    bool initialised = false;
    bool globalVisible = true;
    std::vector<NodePtr> stack;  // bottom (lowest order) first, `last` at the back
    std::uint64_t revision = 0;  // bumped by every insertion and removal
    // A nested refresh may leave the stack as it was, for example when only globalVisible
    // switches; revision would miss that, this counter does not.
    std::uint64_t walks = 0;     // bumped by every refresh walk
};

State& S() {
    static State state;
    return state;
}

// Restarts of one refresh caused by views that change the stack while being told; beyond this the
// views are fighting each other and the refresh gives up rather than loop for ever.
constexpr int kMaxRefreshPasses = 8;

bool Alive(const ViewNode& node) { return !node.isObject || static_cast<bool>(node.alive); }

// The id is compared before the liveness test, so a node whose object no longer counts as alive
// can still be matched and removed. IsSameView runs on the held view and therefore comes last.
bool Holds(const ViewNode& node, const IOrderedView* view, const engine::Object* viewObject) {
    if (node.isObject) {
        if (viewObject && viewObject->GetInstanceID() == node.instanceId) return true;
        if (!node.alive) return false;
    } else if (node.value == view) {
        return true;
    }
    return node.value->IsSameView(*view);
}

std::string TopViewTypeName(const ViewNode& node) {
    if (!Alive(node)) return "a destroyed view";
    return engine::Demangle(typeid(*node.value).name());
}

// False means the view failed or is gone, and the callers then take its node out. Exceptions end
// here and do not reach the code that changed the stack.
bool Notify(ViewNode& node, bool visible) {
    if (!Alive(node)) {
        Utils::LogException(std::runtime_error("the view was destroyed without leaving the stack"), "Ordered View");
        return false;
    }
    try {
        node.value->OnVisibilityChanged(visible);
        return true;
    } catch (const std::exception& e) {
        Utils::LogException(e, "Ordered View");
    } catch (...) {
        Utils::LogException(std::runtime_error("unknown failure"), "Ordered View");
    }
    return false;
}

// Compares nodes, not views: a view removed and added again has a new node, which a walk still
// holding the old one must not take out.
std::optional<std::size_t> IndexOf(const NodePtr& node) {
    auto& stack = S().stack;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (stack[i] == node) return i;
    }
    return std::nullopt;
}

// Removing a node that is not the top tells nobody anything; the removed view is never told.
// `node` is a copy: callers pass the stack's own pointer, which the erase below destroys.
void RemoveNode(NodePtr node, bool refresh) {
    auto at = IndexOf(node);
    // The node may be gone already, for instance when a view removed itself and then threw.
    if (!at) return;
    auto& stack = S().stack;
    bool wasLast = *at + 1 == stack.size();
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(*at));
    node->removed = true;
    ++S().revision;
    // With orders 1, 2, 3, taking out the 3 makes 2 the top order, and the refresh shows that
    // view.
    if (wasLast && refresh && !stack.empty()) OrderedViewsManager::Refresh(true);
}

}  // namespace

void IOrderedView::AddView(int order) { OrderedViewsManager::AddView(this, order); }
void IOrderedView::RemoveView() { OrderedViewsManager::RemoveView(this); }

void OrderedViewsManager::EnsureInitialised() {
    State& s = S();
    if (!s.initialised) {
        s.initialised = true;
        s.globalVisible = true;
    }
    // Adding an equal handler again keeps one, so this also survives a reset of the ad bridge.
    ADS::Core::AdsInterop::OnFullscreenAdVisibilityChanged() +=
        engine::Delegate<void(bool)>(&OrderedViewsManager::HandleFullscreenAdVisibility);
}

void OrderedViewsManager::HandleFullscreenAdVisibility(bool adVisible) { SetVisibility(!adVisible); }

void OrderedViewsManager::AddView(IOrderedView* view, int order) {
    EnsureInitialised();
    if (!view) {
        engine::Log::Error("Ordered Views: You trying add is NULL");
        return;
    }
    const auto* viewObject = dynamic_cast<const engine::Object*>(view);
    auto makeNode = [&](int effective) {
        auto node = std::make_shared<ViewNode>();
        node->order = effective;
        node->value = view;
        if (viewObject) {
            node->isObject = true;
            node->instanceId = viewObject->GetInstanceID();
            node->alive = engine::RefBase(viewObject);
        }
        return node;
    };

    auto& stack = S().stack;
    if (stack.empty()) {
        // With no top to build on, order 0 starts at 1.
        stack.push_back(makeNode(order == 0 ? 1 : order));
        ++S().revision;
        Refresh(false);
        return;
    }

    // Order 0 means one above the current top and -1 means 1; other values are taken as they are.
    // With a top of 5, order 0 becomes 6.
    const int effective = order == 0 ? stack.back()->order + 1 : order == -1 ? 1 : order;
    std::optional<std::size_t> insertionPoint;
    // One pass from the top does two jobs: it notes the highest place whose order does not exceed
    // the new one, and it looks for the view itself. For order 3 among 1, 3, 3, 5 the place is
    // index 2, so the newcomer goes in at 3, above its equals.
    for (std::size_t i = stack.size(); i-- > 0;) {
        NodePtr node = stack[i];
        if (!insertionPoint && node->order <= effective) insertionPoint = i;
        if (Holds(*node, view, viewObject)) {
            // The second test keeps a view that is already at the top order from climbing each
            // time it is added with 0: its own 5 equals the new 6 less one.
            bool alreadyThere = node->order == effective || (order == 0 && node->order == effective - 1);
            if (alreadyThere) return;
            RemoveNode(node, true);
            // Starts over because the removal may have refreshed the stack and let views change
            // it, which would leave the computed order and place outdated.
            AddView(view, order);
            return;
        }
    }

    NodePtr node = makeNode(effective);
    // When every held order is higher, the view goes to the bottom.
    std::size_t at = insertionPoint ? *insertionPoint + 1 : 0;
    stack.insert(stack.begin() + static_cast<std::ptrdiff_t>(at), node);
    ++S().revision;
    if (at + 1 == stack.size()) {
        Refresh(true);
        return;
    }
    const ViewNode& top = *stack.back();
    engine::Log::Info("Ordered Views: You added new View with low order and call hide. Your order: " +
                      std::to_string(node->order) + " < top order: " + std::to_string(top.order) + " of " +
                      TopViewTypeName(top));
    // Equal orders go in above, so a node that did not land at the back has a lower order than the
    // top. Only the newcomer needs telling, and dropping it leaves the top as it was.
    if (!Notify(*node, false)) RemoveNode(node, false);
}

void OrderedViewsManager::RemoveView(IOrderedView* view) {
    EnsureInitialised();
    if (!view) {
        engine::Log::Error("Ordered Views: You trying remove is NULL view");
        return;
    }
    const auto* viewObject = dynamic_cast<const engine::Object*>(view);
    auto& stack = S().stack;
    for (std::size_t i = stack.size(); i-- > 0;) {
        if (Holds(*stack[i], view, viewObject)) {
            RemoveNode(stack[i], true);
            return;
        }
    }
}

void OrderedViewsManager::SetVisibility(bool visible) {
    EnsureInitialised();
    // A repeated value starts no walk, so two equal ad events in a row tell the views once.
    if (visible == S().globalVisible) return;
    S().globalVisible = visible;
    Refresh(false);
}

// With `simple`, the walk ends after the top order and the next one below. Orders 1, 2, 3, 3 give
// true to both 3s and false to the 2, while the 1 hears nothing. Without it, or while globally
// hidden, the walk goes on to the bottom.
void OrderedViewsManager::Refresh(bool simple) {
    EnsureInitialised();
    State& s = S();
    for (int pass = 0; pass < kMaxRefreshPasses; ++pass) {
        if (s.stack.empty()) return;
        // The walk runs over a copy: a view told its visibility may open or close other views.
        const std::vector<NodePtr> snapshot = s.stack;
        const std::uint64_t revision = s.revision;
        const std::uint64_t walk = ++s.walks;
        const int topOrder = snapshot.back()->order;
        std::optional<int> nextOrder;
        bool changedMeanwhile = false;
        for (std::size_t i = snapshot.size(); i-- > 0;) {
            const NodePtr& node = snapshot[i];
            if (node->removed) continue;
            bool visible = s.globalVisible && node->order == topOrder;
            if (simple && !visible && s.globalVisible) {
                if (!nextOrder) {
                    nextOrder = node->order;
                } else if (node->order != *nextOrder) {
                    break;
                }
            }
            if (!Notify(*node, visible)) {
                // If the failed node was the top, RemoveNode starts a walk of its own, so this one
                // ends rather than go on with an old top order.
                RemoveNode(node, true);
                return;
            }
            // The view just told has changed the stack or caused another walk. The copy and
            // topOrder may be outdated, so the next pass takes new ones.
            if (s.revision != revision || s.walks != walk) {
                changedMeanwhile = true;
                break;
            }
        }
        if (!changedMeanwhile) return;
    }
    engine::Log::Warning("Ordered Views: views kept changing the stack while it was refreshed; the refresh stops");
}

bool OrderedViewsManager::global_visible() {
    EnsureInitialised();
    return S().globalVisible;
}

bool OrderedViewsManager::IsRegistered(const IOrderedView* view) {
    if (!view) return false;
    const auto* viewObject = dynamic_cast<const engine::Object*>(view);
    for (const NodePtr& node : S().stack) {
        if (Holds(*node, view, viewObject)) return true;
    }
    return false;
}

// Listed from the bottom up, so the values never descend.
std::vector<int> OrderedViewsManager::Orders() {
    std::vector<int> orders;
    for (const NodePtr& node : S().stack) orders.push_back(node->order);
    return orders;
}

int OrderedViewsManager::Count() { return static_cast<int>(S().stack.size()); }

void OrderedViewsManager::ResetForTests() {
    State& s = S();
    // A walk that still holds a copy skips nodes marked this way.
    for (const NodePtr& node : s.stack) node->removed = true;
    s.stack.clear();
    ++s.revision;
    // With the flag cleared, the call below also turns globalVisible back on.
    s.initialised = false;
    EnsureInitialised();
}

}  // namespace Zorv
