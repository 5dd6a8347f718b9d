// Sorting by height: one refresh of 200 elements (each a body with a shadow, every tenth carrying a
// child element, heights changing between refreshes so the order really changes), and 50 elements
// instantiated in one frame beside 200, which share the one refresh of that frame. Goal: under 1 ms
// per refresh.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/sorting/layer_controller.hpp"
#include "toolkit/sorting/layer_element.hpp"

namespace {

using engine::GameObject;

float Height(int i, int layout) {
    const unsigned h = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(layout) * 40503u;
    return static_cast<float>(h % 1000u) / 100.f - 5.f;
}

GameObject& Crate(int i, engine::Transform* parent = nullptr) {
    GameObject& go = GameObject::Create("Crate", parent);
    go.transform().SetPosition({static_cast<float>(i % 17) - 8.f, Height(i, 0), 0.f});
    go.AddComponent<engine::SpriteRenderer>().sortingOrder = 1;
    GameObject::Create("Shadow", &go.transform()).AddComponent<engine::SpriteRenderer>();
    go.AddComponent<Varnok::LayerElement>();
    return go;
}

std::vector<GameObject*> Scene(int count) {
    std::vector<GameObject*> crates;
    for (int i = 0; i < count; ++i) {
        GameObject& crate = Crate(i);
        crates.push_back(&crate);
        if (i % 10 == 0) Crate(i + 1000, &crate.transform());
    }
    return crates;
}

void BM_SortingRefresh(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    auto& controller = GameObject::Create("Layers").AddComponent<Varnok::LayerController>();
    const std::vector<GameObject*> crates = Scene(static_cast<int>(state.range(0)));
    harness.Step(2);
    int layout = 0;
    for (auto _ : state) {
        layout = 1 - layout;
        for (std::size_t i = 0; i < crates.size(); ++i) {
            engine::Vector3 p = crates[i]->transform().position();
            p.y = Height(static_cast<int>(i), layout);
            crates[i]->transform().SetPosition(p);
        }
        controller.ManualLayerRefresh();
    }
    state.SetLabel(std::to_string(controller.list_LayerElements.size()) + " listed elements");
}
BENCHMARK(BM_SortingRefresh)->Arg(200)->Unit(benchmark::kMicrosecond);

// One frame in which 50 crates are instantiated: their activations share the late refresh.
void BM_FiftyActivatedInOneFrame(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    GameObject::Create("Layers").AddComponent<Varnok::LayerController>();
    Scene(200);
    GameObject& original = Crate(5000);
    original.SetActive(false);
    harness.Step(2);
    std::vector<GameObject*> spawned;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            GameObject& copy = engine::Instantiate(original);
            copy.SetActive(true);
            spawned.push_back(&copy);
        }
        harness.Step(1);
        state.PauseTiming();
        for (GameObject* go : spawned) engine::Destroy(*go);
        spawned.clear();
        harness.Step(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiftyActivatedInOneFrame)->Unit(benchmark::kMicrosecond);

// The same frame without any new element, for comparison.
void BM_FrameWithoutNewElements(benchmark::State& state) {
    engine::testing::Harness harness;
    harness.Start("Bench");
    GameObject::Create("Layers").AddComponent<Varnok::LayerController>();
    Scene(200);
    harness.Step(2);
    for (auto _ : state) harness.Step(1);
}
BENCHMARK(BM_FrameWithoutNewElements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
