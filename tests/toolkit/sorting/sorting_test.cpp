// Sorting by height: block offsets per band, lower and upper elements, children, default orders.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/sorting/layer_controller.hpp"
#include "toolkit/sorting/layer_element.hpp"

namespace {

using engine::GameObject;
using Varnok::LayerController;
using Varnok::LayerElement;

class SortingTest : public ::testing::Test {
protected:
    SortingTest() {
        h.Start("SortingScene");
        controller = &GameObject::Create("Layers").AddComponent<LayerController>();
    }

    // An element at height y with one sprite of the given default order on its own object.
    static LayerElement& Element(const char* name, float y, int order = 0, engine::Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetPosition({0.f, y, 0.f});
        go.AddComponent<engine::SpriteRenderer>().sortingOrder = order;
        return go.AddComponent<LayerElement>();
    }
    static int Order(const LayerElement& e) { return e.GetComponent<engine::SpriteRenderer>()->sortingOrder; }

    engine::testing::Harness h;
    LayerController* controller = nullptr;
};

TEST_F(SortingTest, TheLowerElementDrawsInFrontAndKeepsItsDefaultOrder) {
    LayerElement& high = Element("High", 3.f);
    LayerElement& low = Element("Low", 1.f, 2);
    h.Step(1);  // begins, then two refreshes at the end of the frame
    EXPECT_EQ(Order(high), 0);
    EXPECT_EQ(Order(low), 102);
    EXPECT_EQ(controller->list_LayerElements.front().get(), &high);

    // Heights change: the periodic refresh (every 0.5 s of game time) follows.
    low.transform().SetPosition({0.f, 5.f, 0.f});
    h.Step(20);
    EXPECT_EQ(Order(low), 102);
    h.Step(15);
    EXPECT_EQ(Order(low), 2);
    EXPECT_EQ(Order(high), 100);
}

TEST_F(SortingTest, BandsLowerAndUpperElements) {
    struct Expect {
        LayerElement* element;
        int order;
    };
    LayerElement& a = Element("A", 0.f);
    LayerElement& b = Element("B", -1.f);
    LayerElement& banded = Element("Banded", 9.f);
    banded.sortLayer = 1;
    LayerElement& lower5 = Element("Lower5", -4.f);
    lower5.lower = true;
    lower5.lowerUpperPosition = 5;
    LayerElement& lower2 = Element("Lower2", 4.f);
    lower2.lower = true;
    lower2.lowerUpperPosition = 2;
    LayerElement& upperFirst = Element("UpperFirst", -3.f);
    upperFirst.upper = true;
    LayerElement& upperSecond = Element("UpperSecond", 3.f);
    upperSecond.upper = true;
    upperSecond.lowerUpperPosition = 1;
    LayerElement& ignored = Element("Ignored", 2.f, 7);
    ignored.ignore = true;
    LayerElement& both = Element("Both", 2.5f, 8);
    both.lower = both.upper = true;
    LayerElement& unsorted = Element("Unsorted", 1.f, 9);
    unsorted.sortLayer = -1;
    h.Step(1);
    // Ten listed elements: upper blocks start at 100 x (0 + 10 + 1).
    const Expect expected[] = {{&a, 0},        {&b, 100},          {&banded, 200},       {&lower2, -100},
                               {&lower5, -99}, {&upperFirst, 1100}, {&upperSecond, 1200}, {&ignored, 7},
                               {&both, 8},     {&unsorted, 9}};
    for (const Expect& e : expected) EXPECT_EQ(Order(*e.element), e.order) << e.element->name();
}

TEST_F(SortingTest, UpperBlocksCountEveryListedElement) {
    Element("Plain", 0.f);
    LayerElement& first = Element("First", 1.f);
    first.upper = true;
    LayerElement& second = Element("Second", 2.f);
    second.upper = true;
    second.lowerUpperPosition = 1;
    h.Step(1);
    EXPECT_EQ(Order(first), 400);
    EXPECT_EQ(Order(second), 500);
}

// Children take the blocks right after their parent, whether their own turn comes before or after it.
TEST_F(SortingTest, ChildrenKeepTheBlocksTheirParentGaveThem) {
    LayerElement& parent = Element("Parent", 0.f);
    LayerElement& above = Element("Above", 5.f, 1, &parent.transform());    // visited before the parent
    LayerElement& below = Element("Below", -5.f, 3, &parent.transform());   // visited after the parent
    LayerElement& between = Element("Between", -2.f);
    LayerElement& top = Element("Top", 8.f);
    GameObject& off = GameObject::Create("Off", &parent.transform());
    LayerElement& hidden = Element("Hidden", 1.f, 4, &off.transform());
    off.SetActive(false);
    h.Step(1);
    // Top 0, Hidden 100, Parent 200, its children 300 and 400, Between 500.
    EXPECT_EQ(Order(top), 0);
    EXPECT_EQ(Order(parent), 200);
    EXPECT_EQ(Order(above), 301);
    EXPECT_EQ(Order(below), 403);
    EXPECT_EQ(Order(between), 500);
    // An inactive child is nobody's child and takes its own turn (100), but the parent records every
    // renderer below it, inactive ones included, and writes its own block over it afterwards.
    EXPECT_EQ(Order(hidden), 204);
    EXPECT_FALSE(hidden.iAmChild);
    EXPECT_TRUE(below.iAmChild);
    ASSERT_EQ(below.list_MyParents.size(), 1u);
    EXPECT_EQ(below.list_MyParents.front().get(), &parent);
    EXPECT_EQ(parent.list_MyChilds.size(), 2u);
}

TEST_F(SortingTest, AnElementThatMayNotChangeKeepsItsOrdersUntilItIsReset) {
    LayerElement& fixed = Element("Fixed", 0.f, 3);
    Element("Other", 1.f);
    h.Step(1);
    fixed.GetComponent<engine::SpriteRenderer>()->sortingOrder = 55;
    fixed.isAllowedChangeLayer = false;
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(fixed), 55);
    fixed.ignore = true;
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(fixed), 3);
}

TEST_F(SortingTest, ZeroResortRanksDefaultOrdersDensely) {
    GameObject& go = GameObject::Create("Stack");
    go.SetActive(false);
    for (int order : {5, 20, 5, 9}) {
        GameObject::Create("Part", &go.transform()).AddComponent<engine::SpriteRenderer>().sortingOrder = order;
    }
    auto& element = go.AddComponent<LayerElement>();
    element.isNeedZeroResort = true;
    go.SetActive(true);
    h.Step(1);
    std::vector<int> defaults;
    for (const auto& record : element.list_defaultOrderParams) defaults.push_back(record.defaultOrderInLayer);
    EXPECT_EQ(defaults, (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(element.GetDefaultOrderOf("Part"), 0);
    h.ClearLogs();
    EXPECT_EQ(element.GetDefaultOrderOf("Missing"), 0);
    EXPECT_EQ(element.GetDefaultOrderOf(go.transform()), 0);
    EXPECT_EQ(h.CountLogs(engine::LogLevel::Info), 2);
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "LayerWorker-->> Элемент по имени не найден"));
}

TEST_F(SortingTest, RenderersAddedLaterAreRecordedOnAskingAndAnEmptySceneIsFine) {
    controller->ManualLayerRefresh();  // nothing listed yet
    EXPECT_EQ(controller->GetMaxOrder(), 0);
    LayerElement& crate = Element("Crate", 0.f, 1);
    Element("Above", 2.f);
    h.Step(1);
    auto& lid = GameObject::Create("Lid", &crate.transform()).AddComponent<engine::SpriteRenderer>();
    lid.sortingOrder = 5;
    controller->ManualLayerRefresh();
    EXPECT_EQ(lid.sortingOrder, 5);  // not recorded: left alone
    controller->RefreshAllLists_AddNewItems();
    EXPECT_EQ(lid.sortingOrder, 105);
    EXPECT_EQ(crate.GetDefaultOrderOf("Lid"), 5);
    crate.SetSortLayer(1);
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(crate), 101);  // band 1 after the one band-0 element, whatever the heights
}

TEST_F(SortingTest, NegativeBandsAreNeverVisited) {
    LayerElement& a = Element("A", 0.f, 4);
    LayerElement& b = Element("B", 1.f, 6);
    a.sortLayer = b.sortLayer = -2;
    h.Step(1);
    a.GetComponent<engine::SpriteRenderer>()->sortingOrder = 40;
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(a), 40);
    EXPECT_EQ(Order(b), 6);
}

// Elements offered in one frame share one refresh before the frame is drawn; destroyed renderers
// and elements drop out.
TEST_F(SortingTest, NewElementsJoinBeforeTheFrameIsDrawnAndDestroyedOnesDropOut) {
    LayerElement& first = Element("First", 0.f);
    h.Step(1);
    std::vector<LayerElement*> crates;
    for (int i = 0; i < 5; ++i) crates.push_back(&Element("Crate", 2.f + static_cast<float>(i)));
    EXPECT_TRUE(controller->refreshPending());
    EXPECT_EQ(controller->list_LayerElements.size(), 6u);
    h.Step(1);
    EXPECT_FALSE(controller->refreshPending());
    // Their renderers were recorded at their begin, after that refresh: the next refresh writes them.
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(*crates[4]), 0);
    EXPECT_EQ(Order(first), 500);

    engine::Destroy(*crates[4]->GetComponent<engine::SpriteRenderer>());
    engine::Destroy(crates[3]->gameObject());
    h.Step(1);
    controller->ManualLayerRefresh();
    EXPECT_EQ(controller->list_LayerElements.size(), 5u);
    EXPECT_EQ(Order(first), 400);

    h.ClearLogs();
    controller->AddNewJustInstWorker(GameObject::Create("Plain"));
    EXPECT_TRUE(h.HasLog(engine::LogLevel::Info, "НЕТ ВОРКЕРА"));
    EXPECT_EQ(controller->GetMaxOrder(), 0);
}

}  // namespace
