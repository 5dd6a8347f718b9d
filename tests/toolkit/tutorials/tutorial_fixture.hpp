#pragma once
// A headless scene with the finger template registered and the pool set up, and helpers that
// record what a tutorial does. The pool's statics are cleared before and after each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/testing/harness.hpp"
#include "toolkit/tutorials/finger_manager.hpp"
#include "toolkit/tutorials/finger_template.hpp"
#include "toolkit/tutorials/finger_tutorial.hpp"
#include "toolkit/tutorials/finger_utils.hpp"

namespace toolkit_test {

class TutorialTest : public ::testing::Test {
protected:
    explicit TutorialTest(bool init = true) {
        FingerManager::ResetForTests();
        Zorv_Tutorials::RegisterFingerTemplate();
        h.Start("TutorialTestScene");
        if (init) FingerManager::Init();
    }
    ~TutorialTest() override { FingerManager::ResetForTests(); }

    // A callback that appends `what` to the record.
    Zorv_Tutorials::Callback Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e == what ? 1 : 0;
        return n;
    }

    engine::testing::Harness h;
    std::vector<std::string> events;
};

}  // namespace toolkit_test
