/*
 * Gives the store tests a common base: SetUp installs the fakes and the message templates, and
 * TearDown removes the fakes together with the cached app record and the version-check
 * subscribers. A test that needs frames starts h itself, after setting what it wants to vary.
 * Links the code opens are collected in opened. A derived fixture that overrides SetUp has to call
 * this one first.
 */
#pragma once
// A headless run with the scripted network, a pinned clock (2026-03-10 12:00 in Berlin) and the
// platform and version each test picks; everything process-wide is put back afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/net/scripted_web.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/services/url_opener.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/testing/harness.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/store/application_info.hpp"
#include "framework/store/check_version_module.hpp"
#include "framework/views/ordered_views_manager.hpp"

namespace store_test {

inline constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(640, 360);
        engine::ScriptedWeb::Enable();
        engine::Clock::SetTimeZoneForTests("Europe/Berlin");
        // FromLocal reads the date in the current time zone, so the zone has to be set before it.
        engine::Clock::SetNowForTests(engine::Clock::FromLocal({2026, 3, 10, 12, 0, 0}));
        engine::UrlOpener::SetLauncherForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Zorv::RegisterMessageTemplates();
        Zorv::OrderedViewsManager::ResetForTests();
    }
    void TearDown() override {
        engine::ScriptedWeb::Reset();
        engine::Clock::ClearNowOverride();
        engine::Clock::ClearTimeZoneOverride();
        // The launcher captures this, so it must be gone before the fixture is destroyed.
        engine::UrlOpener::SetLauncherForTests(nullptr);
        Zorv::AppStore::ApplicationInfo::ResetForTests();
        Zorv::CheckVersionModule::OnVersionChecked().Clear();
        engine::Application::ResetForTests();
    }

    static void Platform(engine::RuntimePlatform platform) { engine::Application::SetPlatform(platform); }

    engine::testing::Harness h;
    std::vector<std::string> opened;
};

}  // namespace store_test
