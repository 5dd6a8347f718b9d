#pragma once
// Shared set-up of the tween tests: a started headless runtime at 60 frames per second, a host
// component to own target-less tweens, and a recorder of callback names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/harness.hpp"
#include "engine/tween/tweens.hpp"

namespace tween_test {

struct Host : engine::Component {};

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Start("TweenTest");
        engine::Tweens::SetDefaultEase(engine::Ease::OutQuad);
    }

    engine::Transform& MakeObject(const std::string& name = "Mover") { return engine::GameObject::Create(name).transform(); }
    Host& MakeHost() { return engine::GameObject::Create("Host").AddComponent<Host>(); }
    // Frames of 1/60 s: 60 frames are one second.
    void Frames(int n) { harness.Step(n); }
    std::function<void()> Record(const std::string& what) {
        return [this, what] { events.push_back(what); };
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e == what ? 1 : 0;
        return n;
    }

    engine::testing::Harness harness;
    std::vector<std::string> events;
};

}  // namespace tween_test
