/*
 * Gives scene tests a scripted offer and a started harness, with the loader's and the ads' static
 * state cleared before and after each test. FakeOffer logs its name when asked, keeps the two
 * scene names it was given, then may throw, run a hook or change the target before it returns the
 * configured reply. ScenesTest registers its scenes before it starts the harness. A test adds
 * offers, starts a transition and lets RunUntilIdle step frames until the loader no longer reports
 * loading.
 */
#pragma once
// Shared set-up of the scene transition tests: a harness started in "Home" with the scenes
// "Other" and "Third" in the build, fades without an overlay (they call back at once), and a
// recording fake offer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/scene_manager.hpp"
#include "engine/testing/harness.hpp"
#include "framework/ads/ads_interop.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace scenes_test {

// An offer that records each question into a shared list and answers as configured.
class FakeOffer : public Zorv::ISceneOffer {
public:
    FakeOffer(std::string n, int p, Zorv::OfferReply r, std::vector<std::string>& log,
              std::function<void()> onShow = nullptr)
        : name(std::move(n)), prio(p), reply(r), calls(&log), show(std::move(onShow)) {}
    bool IsEmpty() override { return empty; }
    bool IsValid() override { return valid; }
    int priority() const override { return prio; }
    Zorv::OfferReply TryShow(const std::string& current, const std::string& target) override {
        calls->push_back(name);
        lastCurrent = current;
        lastTarget = target;
        // The question is already logged here, so a test can see that a throwing offer was asked.
        if (throws) throw std::runtime_error("offer broke");
        if (show) show();
        // The redirect happens inside the call: the loader's target has already changed when
        // ShownNoAds reaches the caller. With other replies redirectTo is ignored.
        if (reply == Zorv::OfferReply::ShownNoAds && !redirectTo.empty()) {
            Zorv::SceneManagement::SceneLoaderBase::SetTargetScene(redirectTo);
        }
        return reply;
    }
    Zorv::SceneList ScenesList() override { return std::vector<std::string>{}; }
    std::string OfferScene() override { return ownScene; }
    std::string OfferName() const override { return "FakeOffer-" + name; }

    std::string name;
    int prio;
    Zorv::OfferReply reply;
    // Not owned: the list handed to the constructor must outlive the last TryShow.
    std::vector<std::string>* calls;
    std::function<void()> show;
    bool empty = false;
    bool valid = true;
    bool throws = false;
    std::string ownScene;
    std::string redirectTo;
    std::string lastCurrent, lastTarget;
};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
        Zorv::ADS::Core::AdsInterop::ResetForTests();
        for (const char* scene : {"Home", "Other", "Third"}) {
            engine::SceneManager::RegisterScene(scene, [](engine::Scene) {});
        }
        h.Start("Home");
    }
    void TearDown() override {
        Zorv::SceneManagement::SceneLoaderBase::ResetForTests();
        Zorv::ADS::Core::AdsInterop::ResetForTests();
    }
    bool RunUntilIdle(float seconds = 5.f) {
        // One frame passes before the first idle check, so a transition that was only just
        // requested gets a chance to begin.
        h.Step();
        return h.RunUntil([] { return !Zorv::SceneManagement::SceneLoaderBase::IsLoadingLevel(); }, seconds);
    }
    void AddOffer(const std::shared_ptr<Zorv::ISceneOffer>& offer) {
        Zorv::SceneManagement::SceneLoaderBase::AddOffer(offer);
    }

    engine::testing::Harness h;
    std::vector<std::string> calls;
};

}  // namespace scenes_test
