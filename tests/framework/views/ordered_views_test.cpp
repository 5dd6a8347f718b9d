// Zorv::OrderedViewsManager and Zorv::OrderedSceneObject: only the views of the highest order are
// visible, everything hides under a full-screen ad and comes back after it, and scene objects join
// and leave the stack with their own activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/views/ordered_scene_object.hpp"
#include "framework/views/ordered_view.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace {

using Zorv::OrderedSceneObject;
using Zorv::OrderedViewsManager;
using Zorv::ADS::Core::AdsInterop;
using Log = std::vector<std::string>;

// Writes "<name>+" when told visible and "<name>-" when told hidden.
class RecordingView : public Zorv::IOrderedView {
public:
    RecordingView(std::string name, Log& log) : name_(std::move(name)), log_(&log) {}
    // One vector is shared by several views, so its sequence shows which view was told first as
    // well as what each was told.
    void OnVisibilityChanged(bool visible) override { log_->push_back(name_ + (visible ? "+" : "-")); }

private:
    std::string name_;
    // Borrowed, so the log must outlive the view. The tests pass the fixture's log, which outlives
    // their local views.
    Log* log_;
};

// Stands for a view whose callback fails. The tests use it to check that the manager catches the
// error and does not call the view again.
class FailingView : public Zorv::IOrderedView {
public:
    int calls = 0;
    void OnVisibilityChanged(bool) override {
        // Counted before the throw, so a failed call still shows up in the count.
        ++calls;
        throw std::runtime_error("view broke");
    }
};

// Like the banner lifecycles: any two objects of this class are the same view.
class BannerLikeView : public RecordingView {
public:
    using RecordingView::RecordingView;
    // The pointer form of dynamic_cast gives null for another type instead of throwing, so a plain
    // RecordingView compares as different and a second BannerLikeView as the same, whatever its
    // name.
    bool IsSameView(const Zorv::IOrderedView& other) const override {
        return dynamic_cast<const BannerLikeView*>(&other) != nullptr;
    }
};

// A component view that never removes itself, as a careless view would.
class ForgetfulView : public engine::Component, public Zorv::IOrderedView {
public:
    int calls = 0;
    // Only counts. Nothing in the class calls RemoveView, so after its object is destroyed it is
    // up to the manager to notice the stale entry.
    void OnVisibilityChanged(bool) override { ++calls; }
};

class OrderedViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ad state and the stack are static and outlive a test, so both are reset before the
        // harness starts.
        AdsInterop::ResetForTests();
        OrderedViewsManager::ResetForTests();
        h.Start();
        h.Step();
    }
    void TearDown() override {
        // The views local to the test body are already gone here, but the static stack may still
        // hold their addresses. Clearing it keeps the next test from reaching them.
        OrderedViewsManager::ResetForTests();
        AdsInterop::ResetForTests();
    }
    // The notifications since the last call.
    Log Take() { return std::exchange(log, {}); }

    engine::testing::Harness h;
    Log log;
};

TEST_F(OrderedViewsTest, OnlyTheTopOrderIsVisibleAndTheNextComesBackWhenItLeaves) {
    RecordingView a("A", log), b("B", log);
    OrderedViewsManager::AddView(&a, 0);
    EXPECT_EQ(Take(), (Log{"A+"}));
    OrderedViewsManager::AddView(&b, 0);
    // The stack is walked from the top down, so the new view is told before the one it covers.
    EXPECT_EQ(Take(), (Log{"B+", "A-"}));
    // Orders are listed from the bottom up. A requested 0 means one above the current top: 1 on an
    // empty stack, then 2 over that 1.
    EXPECT_EQ(OrderedViewsManager::Orders(), (std::vector<int>{1, 2}));

    OrderedViewsManager::RemoveView(&b);
    EXPECT_EQ(Take(), (Log{"A+"}));
    EXPECT_FALSE(OrderedViewsManager::IsRegistered(&b));

    // Removing a view that is not on top tells nobody anything; removing it again is ignored.
    OrderedViewsManager::AddView(&b, 0);
    // Drops the B+ and A- of the re-adding, so the check below sees just what the two removals
    // cause.
    Take();
    OrderedViewsManager::RemoveView(&a);
    OrderedViewsManager::RemoveView(&a);
    EXPECT_EQ(Take(), Log{});
    // The remaining view keeps its order 2; the stack is not renumbered when a lower entry goes.
    EXPECT_EQ(OrderedViewsManager::Orders(), (std::vector<int>{2}));
}

TEST_F(OrderedViewsTest, ALowerOrderGoesBelowTheTopAndIsToldHidden) {
    RecordingView a("A", log), b("B", log), c("C", log);
    OrderedViewsManager::AddView(&a, 0);
    OrderedViewsManager::AddView(&b, 0);
    Take();
    // Clears the messages of the first two adds, so the log check below can match only the one for
    // C.
    h.ClearLogs();

    OrderedViewsManager::AddView(&c, 1);
    // The top order is still 2, so A and B have nothing new to hear and just the newcomer is told.
    EXPECT_EQ(Take(), (Log{"C-"}));
    EXPECT_EQ(OrderedViewsManager::Orders(), (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info,
                         "Ordered Views: You added new View with low order and call hide. Your order: 1 < top order: 2 of " +
                             engine::TypeName<RecordingView>()));

    // Equal orders are visible together; the later one (C) lies higher and is told first.
    OrderedViewsManager::RemoveView(&b);
    EXPECT_EQ(Take(), (Log{"C+", "A+"}));
}

TEST_F(OrderedViewsTest, RemovingAViewBelowTheTopLeavesTheViewsAboveItInTheWalk) {
    // Removal takes the view's own entry out of the stack; the entry that slides into its place
    // must still be told about later changes.
    RecordingView a("A", log), b("B", log), c("C", log);
    OrderedViewsManager::AddView(&a, 0);
    OrderedViewsManager::AddView(&b, 0);
    OrderedViewsManager::AddView(&c, 0);
    Take();

    OrderedViewsManager::RemoveView(&b);
    // With orders 1, 2 and 3, taking out the 2 leaves the top at 3, so neither A nor C is told.
    EXPECT_EQ(Take(), Log{});
    AdsInterop::SetFullscreenAdVisible(true);
    EXPECT_EQ(Take(), (Log{"C-", "A-"}));
    AdsInterop::SetFullscreenAdVisible(false);
    // A hears "hidden" a second time. A walk tells the views their current state even when it has
    // not changed, so a view has to accept repeated calls.
    EXPECT_EQ(Take(), (Log{"C+", "A-"}));
    OrderedViewsManager::RemoveView(&c);
    EXPECT_EQ(Take(), (Log{"A+"}));
}

TEST_F(OrderedViewsTest, ReAddingKeepsTheTopViewAndMovesALowerOneUp) {
    RecordingView a("A", log), b("B", log);
    OrderedViewsManager::AddView(&a, 0);
    OrderedViewsManager::AddView(&b, 0);
    Take();

    OrderedViewsManager::AddView(&b, 0);
    // An explicit 2 equals the order B already holds at the top, so this is as much a no-op as the
    // 0 before it.
    OrderedViewsManager::AddView(&b, 2);
    EXPECT_EQ(Take(), Log{}) << "already at the top order";
    EXPECT_EQ(OrderedViewsManager::Count(), 2);

    OrderedViewsManager::AddView(&a, 0);
    EXPECT_EQ(Take(), (Log{"A+", "B-"}));
    // A's old entry at 1 is gone and it now sits at 3, one above B's 2. It was moved, not added
    // twice.
    EXPECT_EQ(OrderedViewsManager::Orders(), (std::vector<int>{2, 3}));

    // One object of a class that counts all of its objects as one view stands for the other.
    BannerLikeView banner1("Banner1", log), banner2("Banner2", log);
    OrderedViewsManager::AddView(&banner1, -50);
    Take();
    // The manager finds banner1 through IsSameView, so banner2 gets no entry and no call, and the
    // count stays at 3.
    OrderedViewsManager::AddView(&banner2, -50);
    EXPECT_EQ(Take(), Log{});
    EXPECT_EQ(OrderedViewsManager::Count(), 3);
    // Removal matches the same way: passing banner2 takes out the entry that was made for banner1.
    OrderedViewsManager::RemoveView(&banner2);
    EXPECT_FALSE(OrderedViewsManager::IsRegistered(&banner1));
}

struct OrderCase {
    std::vector<int> existing;  // orders given to views added first, in this sequence
    int order;                  // the order passed for the new view
    int expected;               // the order it is held at
};

// Pins how a requested order becomes the one held. Over a view at 3, a 0 gives 4, 7 and -5 are
// kept as they are, and -1 gives 1, though on an empty stack -1 stays -1.
TEST_F(OrderedViewsTest, EffectiveOrders) {
    const std::vector<OrderCase> cases = {
        {{}, 0, 1}, {{}, -1, -1}, {{}, 5, 5}, {{}, -7, -7},
        {{3}, 0, 4}, {{3}, -1, 1}, {{3}, 7, 7}, {{3}, -5, -5}, {{0, 0}, 0, 3},
    };
    for (const OrderCase& c : cases) {
        OrderedViewsManager::ResetForTests();
        std::vector<RecordingView> existing;
        existing.reserve(c.existing.size());
        for (std::size_t i = 0; i < c.existing.size(); ++i) existing.emplace_back("E" + std::to_string(i), log);
        // Registration waits until the vector is complete, because the manager is given the
        // addresses of its elements and growth could move them.
        for (std::size_t i = 0; i < c.existing.size(); ++i) OrderedViewsManager::AddView(&existing[i], c.existing[i]);
        std::vector<int> before = OrderedViewsManager::Orders();
        RecordingView added("N", log);
        OrderedViewsManager::AddView(&added, c.order);
        std::vector<int> after = OrderedViewsManager::Orders();
        ASSERT_EQ(after.size(), before.size() + 1);
        // Takes the earlier orders out of the new list, which leaves the order of the added view.
        // For {0, 0} plus 0, {1, 2, 3} less {1, 2} leaves 3.
        for (int o : before) {
            auto it = std::find(after.begin(), after.end(), o);
            // Erases one occurrence, so a new view that shares an order with an older one would
            // still be left over.
            if (it != after.end()) after.erase(it);
        }
        // Also fails if adding the view changed an older view's order, since that order would then
        // stay in the list unmatched.
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after.front(), c.expected) << "order " << c.order << " over " << before.size() << " views";
        // Empties the stack while this case's views are still alive; they go out of scope at the
        // end of the loop body.
        OrderedViewsManager::ResetForTests();
    }
}

TEST_F(OrderedViewsTest, EverythingHidesUnderAFullScreenAdAndTheTopComesBackAfter) {
    RecordingView a("A", log), b("B", log), c("C", log);
    OrderedViewsManager::AddView(&a, 0);
    OrderedViewsManager::AddView(&b, 0);
    Take();

    AdsInterop::SetFullscreenAdVisible(true);
    EXPECT_FALSE(OrderedViewsManager::global_visible());
    EXPECT_EQ(Take(), (Log{"B-", "A-"}));

    OrderedViewsManager::AddView(&c, 0);
    // C takes the top at order 3, so the whole stack is walked, but with the ad showing even the
    // top view is told hidden.
    EXPECT_EQ(Take(), (Log{"C-", "B-", "A-"})) << "a view opened under the ad stays hidden";

    AdsInterop::SetFullscreenAdVisible(true);
    EXPECT_EQ(Take(), Log{}) << "the same state again changes nothing";

    AdsInterop::SetFullscreenAdVisible(false);
    EXPECT_TRUE(OrderedViewsManager::global_visible());
    // The end of the ad shows the top order and no more: B was on top when the ad began, but C has
    // since gone above it.
    EXPECT_EQ(Take(), (Log{"C+", "B-", "A-"}));
}

TEST_F(OrderedViewsTest, AFailingOrDestroyedViewIsLoggedOnceAndDropped) {
    RecordingView a("A", log);
    FailingView broken;
    OrderedViewsManager::AddView(&a, 0);
    Take();
    OrderedViewsManager::AddView(&broken, 0);
    EXPECT_EQ(broken.calls, 1);
    EXPECT_FALSE(OrderedViewsManager::IsRegistered(&broken));
    // A gets no A- first. The failing view is dropped before the walk reaches A, which is then
    // told as the new top.
    EXPECT_EQ(Take(), (Log{"A+"})) << "the view below takes the top again";
    OrderedViewsManager::Refresh();
    EXPECT_EQ(broken.calls, 1);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Exception), 1);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Exception, "Ordered View"));

    auto& go = engine::GameObject::Create("Forgetful");
    ForgetfulView& forgetful = go.AddComponent<ForgetfulView>();
    OrderedViewsManager::AddView(&forgetful, 0);
    EXPECT_EQ(forgetful.calls, 1);
    engine::Destroy(go);
    h.Step();
    // Drops what A was told by the first Refresh and by the arrival of the forgetful view, so the
    // next check covers the second Refresh alone.
    Take();
    OrderedViewsManager::Refresh();  // must not call into the destroyed view
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
    EXPECT_EQ(Take(), (Log{"A+"}));
    // One exception came from the throwing view and one from the destroyed view, which is logged
    // when the manager finds it gone.
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Exception), 2);
}

// Opens another view the first time it is told visible (a panel that chains into a dialog).
class ChainingView : public RecordingView {
public:
    ChainingView(std::string name, Log& log, Zorv::IOrderedView& next) : RecordingView(std::move(name), log), next_(&next) {}
    void OnVisibilityChanged(bool visible) override {
        RecordingView::OnVisibilityChanged(visible);
        // The pointer is cleared before AddView runs, because adding the dialog makes the manager
        // call this view again from inside this call. A later "visible" then finds null and opens
        // nothing.
        if (visible && next_) std::exchange(next_, nullptr)->AddView(0);
    }

private:
    // Borrowed; null once the next view has been opened.
    Zorv::IOrderedView* next_;
};

TEST_F(OrderedViewsTest, AViewThatOpensAnotherWhileToldEndsWithTheNewStacksAnswers) {
    RecordingView a("A", log), e("E", log), dialog("D", log);
    OrderedViewsManager::AddView(&a, 0);
    // The ad is up before B joins, so B's first call is "hidden" and the chain waits for the walk
    // that starts when the ad ends.
    AdsInterop::SetFullscreenAdVisible(true);
    ChainingView b("B", log, dialog);
    OrderedViewsManager::AddView(&e, 2);
    OrderedViewsManager::AddView(&b, 2);  // hidden under the ad, so it opens nothing yet
    Take();

    AdsInterop::SetFullscreenAdVisible(false);  // B is told visible and opens D above itself
    Log told = Take();
    // Gives the last notification of a view, because the nested walk may tell a view more than
    // once and the final answer is what counts. rfind at position 0 is a prefix test, and "none"
    // marks a view that was not told at all.
    auto lastOf = [&](const std::string& name) {
        for (auto it = told.rbegin(); it != told.rend(); ++it) {
            if (it->rfind(name, 0) == 0) return *it;
        }
        return std::string("none");
    };
    EXPECT_EQ(lastOf("D"), "D+");
    EXPECT_EQ(lastOf("B"), "B-");
    // The outer walk began with 2 as the top order, and E comes after B in it. Going on with that
    // old top after D joined at 3 would wrongly end with E+.
    EXPECT_EQ(lastOf("E"), "E-") << "E shared B's order, which is no longer the top";
    EXPECT_EQ(lastOf("A"), "A-");
    EXPECT_EQ(OrderedViewsManager::Orders(), (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(OrderedViewsTest, NullViewsAreRefused) {
    OrderedViewsManager::AddView(nullptr, 0);
    OrderedViewsManager::RemoveView(nullptr);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Ordered Views: You trying add is NULL"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Error, "Ordered Views: You trying remove is NULL view"));
    // Both calls are logged as errors and leave the stack as it was.
    EXPECT_EQ(OrderedViewsManager::Count(), 0);
}

// --- ordered scene objects ---

struct Popup {
    engine::GameObject* go;
    OrderedSceneObject* view;
    // Counts events raised after Open has attached its listeners; what is raised while the
    // component is being added is missed.
    int shown = 0;
    int hidden = 0;
};

class OrderedSceneObjectTest : public OrderedViewsTest {
protected:
    Popup& Open(const char* name) {
        // The returned reference and both listeners point into the vector, so it must not
        // reallocate. A test may open up to eight popups; a ninth would leave them dangling.
        popups.reserve(8);
        auto& go = engine::GameObject::Create(name);
        auto& view = go.AddComponent<OrderedSceneObject>();
        Popup& p = popups.emplace_back(Popup{&go, &view});
        view.OnShown.AddListener(engine::Delegate<void()>::Lambda([&p] { ++p.shown; }));
        view.OnHide.AddListener(engine::Delegate<void()>::Lambda([&p] { ++p.hidden; }));
        return p;
    }
    std::vector<Popup> popups;
};

TEST_F(OrderedSceneObjectTest, ANewerObjectHidesTheOlderUntilItCloses) {
    Popup& first = Open("First");
    EXPECT_TRUE(OrderedViewsManager::IsRegistered(first.view));
    EXPECT_TRUE(first.go->activeSelf());

    Popup& second = Open("Second");
    EXPECT_TRUE(second.go->activeSelf());
    // The stack hides an object by deactivating it, the same thing its own code does to close it.
    // The component has to tell the two apart, or a covered object would drop out of the stack.
    EXPECT_FALSE(first.go->activeSelf());
    EXPECT_EQ(first.hidden, 1);
    EXPECT_TRUE(OrderedViewsManager::IsRegistered(first.view)) << "hidden by the stack, still in it";

    // Here the object is switched off from outside the stack, which counts as closing: it leaves
    // and the one below becomes active.
    second.go->SetActive(false);
    EXPECT_FALSE(OrderedViewsManager::IsRegistered(second.view));
    EXPECT_TRUE(first.go->activeSelf());
    // Just the return after Second closed is counted, not the first opening.
    EXPECT_EQ(first.shown, 1);

    engine::Destroy(*first.go);
    h.Step();
    // Second left when it was switched off, and destroying First takes out the last entry.
    EXPECT_EQ(OrderedViewsManager::Count(), 0);
}

TEST_F(OrderedSceneObjectTest, AClosedObjectLeavesTheStackAfterAFullScreenAd) {
    Popup& popup = Open("Popup");
    AdsInterop::SetFullscreenAdVisible(true);
    EXPECT_FALSE(popup.go->activeSelf());
    AdsInterop::SetFullscreenAdVisible(false);
    EXPECT_TRUE(popup.go->activeSelf());
    // Checked before the popup closes itself: the hide and show around the ad must not leave this
    // flag set for the next deactivation.
    EXPECT_FALSE(popup.view->ignoreNext);

    // Closed by its own code after the ad: it must leave the stack and stay closed.
    popup.go->SetActive(false);
    EXPECT_FALSE(OrderedViewsManager::IsRegistered(popup.view));
    AdsInterop::SetFullscreenAdVisible(true);
    AdsInterop::SetFullscreenAdVisible(false);
    // Neither the end of an ad nor a refresh may switch the popup back on, since it is no longer
    // in the stack.
    OrderedViewsManager::Refresh();
    EXPECT_FALSE(popup.go->activeSelf());

    // Opened again, it joins again.
    popup.go->SetActive(true);
    EXPECT_TRUE(OrderedViewsManager::IsRegistered(popup.view));
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
}

TEST_F(OrderedSceneObjectTest, AdHidesEveryObjectAndShowsOnlyTheTopAfter) {
    Popup& lower = Open("Lower");
    Popup& upper = Open("Upper");
    AdsInterop::SetFullscreenAdVisible(true);
    EXPECT_FALSE(lower.go->activeSelf());
    EXPECT_FALSE(upper.go->activeSelf());
    // Hiding under the ad keeps both entries, which is how the top one can be found again
    // afterwards.
    EXPECT_EQ(OrderedViewsManager::Count(), 2);

    AdsInterop::SetFullscreenAdVisible(false);
    EXPECT_TRUE(upper.go->activeSelf());
    EXPECT_FALSE(lower.go->activeSelf());

    upper.go->SetActive(false);
    // Lower was hidden by the ad and then by Upper, and still comes back once Upper closes itself.
    EXPECT_TRUE(lower.go->activeSelf());
    EXPECT_EQ(OrderedViewsManager::Count(), 1);
}

}  // namespace
