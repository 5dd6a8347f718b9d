/*
 * Draws the testers' overlay and gathers the figures it shows. Log messages and ad events arrive
 * through subscriptions held between OnActivate and OnDeactivate and only update counters and
 * text. LateTick moves the main button and refreshes the status text about once a second, and
 * OnDrawGui draws what is stored and passes presses on to the control methods. The other controls
 * take their rectangles from mainBtnRect, so dragging that button moves them too. While the error
 * log is open it replaces all the other controls.
 */
#include "app_services/devpanel/test_helper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app_services/ads/ads_manager.hpp"
#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_stream_container.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/time.hpp"
#include "engine/gui/gui.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/event_system.hpp"

namespace Zorv {
namespace {

using Helper = HiddenInformation::TestHelper;

float ScreenW() { return static_cast<float>(engine::Screen::width()); }
float ScreenH() { return static_cast<float>(engine::Screen::height()); }

// GUI rectangles (top-left origin) to the Gui's screen rectangles (lower-left origin).
engine::Rect ToScreen(const engine::Rect& r) { return engine::Rect(r.x, ScreenH() - r.y - r.height, r.width, r.height); }

// The mouse position counts y from the bottom, so it is flipped: on a screen 1080 high, y 1000
// becomes 80.
engine::Vector2 PointerInGui() {
    const engine::Vector3 m = engine::Input::mousePosition();
    return {m.x, ScreenH() - m.y};
}

engine::Vector2 Centre(const engine::Rect& r) { return {r.x + r.width / 2.f, r.y + r.height / 2.f}; }

// A stream drops trailing zeros, so 1.5 reads "1.5" where std::to_string would give "1.500000".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// Both rectangles are set again on each activation, which puts a dragged button back in its place.
// On a 1920x1080 screen the button is 124.8 by 64.8 at (19.2, 540); using the longer and shorter
// sides keeps that size when the screen is turned.
void Helper::OnActivate() {
    const float w = ScreenW();
    const float h = ScreenH();
    mainBtnRect = engine::Rect(0.01f * w, 0.5f * h, 0.065f * std::max(w, h), 0.06f * std::min(w, h));
    systemInfoRect = engine::Rect(5.f, 0.f, 0.5f * w, 0.5f * h);
    if (listening_) return;
    listening_ = true;
    // The listener checks this reference before it uses the raw pointer, so a message that comes
    // after the component is gone is dropped.
    engine::Ref<engine::Component> self(this);
    logListener_ = engine::Log::AddListener([self, this](const engine::LogMessage& message) {
        if (self) HandleLog(message.text, message.trace, message.level);
    });
    // One delegate serves both events, so interShownCount rises for rewarded ads as well. It is
    // kept in a field because OnDeactivate must remove the same one.
    shownHandler_ = engine::Delegate<void()>::Bound(this, [this] { AdsManager_OnInterstitialShown(); });
    AdsManager::OnInterstitialShown() += shownHandler_;
    AdsManager::OnRewardedShown() += shownHandler_;
}

void Helper::OnDeactivate() {
    if (!listening_) return;
    listening_ = false;
    engine::Log::RemoveListener(logListener_);
    AdsManager::OnInterstitialShown() -= shownHandler_;
    AdsManager::OnRewardedShown() -= shownHandler_;
    // Without this the event system that PressErrorsButton disabled would stay off after the
    // overlay goes.
    if (openErrorsLog) CloseErrorsLog();
}

// Appends one record to errorsList and estimates in additionalLine how many extra rows its long
// lines will wrap to: a message of 120 characters adds 120 / 55 = 2. PressErrorsButton needs that
// sum for the height of the log.
void Helper::HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogLevel type) {
    if (type == engine::LogLevel::Warning || type == engine::LogLevel::Info) return;
    ++errorsCount;
    errorsList += "-- " + condition + "\n";
    additionalLine += static_cast<int>(condition.size()) / kLongLine;
    int kept = 0;
    std::size_t start = 0;
    while (start < stackTrace.size() && kept < kTraceLines) {
        std::size_t end = stackTrace.find('\n', start);
        if (end == std::string::npos) end = stackTrace.size();
        // Blank trace lines are skipped and do not use up the limit.
        if (end > start) {
            const std::string part = stackTrace.substr(start, end - start);
            additionalLine += static_cast<int>(part.size()) / kLongLine;
            errorsList += " > " + part + "\n";
            ++kept;
        }
        start = end + 1;
    }
    errorsList += "\n";
}

void Helper::AdsManager_OnInterstitialShown() { ++interShownCount; }

void Helper::LateTick() {
    if (engine::Input::GetMouseButtonDown(0) && mainBtnRect.Contains(PointerInGui())) {
        // Keeps the distance from the pointer to the button's centre, so the button does not jump
        // when it is grabbed. With the centre at (100, 540) and the pointer at (90, 530) it is
        // (10, 10); moving the pointer to (190, 530) puts the centre at (200, 540).
        startTouch = Centre(mainBtnRect) - PointerInGui();
        drag = true;
    }
    if (drag && engine::Input::GetMouseButton(0)) {
        const engine::Vector2 centre = PointerInGui() + startTouch;
        mainBtnRect.x = centre.x - mainBtnRect.width / 2.f;
        mainBtnRect.y = centre.y - mainBtnRect.height / 2.f;
    }
    if (engine::Input::GetMouseButtonUp(0)) drag = false;
    MeasureFrameRate(engine::Time::unscaledTime(), engine::Time::unscaledDeltaTime());
}

void Helper::MeasureFrameRate(float unscaledNow, float unscaledDelta) {
    if (unscaledNow <= nextUpdateTime) return;
    nextUpdateTime = unscaledNow + 1.f;
    // A frame that took no time has no rate: the last figure stays.
    // The small allowance keeps a frame of exactly 1/60 s (stored as a float) from reading 59.
    if (unscaledDelta > 0.f) lastFPS = static_cast<int>(1.f / unscaledDelta + 1e-3f);
    // Adds one per measurement, not per frame, so the count is roughly seconds. It is never reset
    // when the banner hides.
    if (AdsManager::GetBannerVisible()) ++bannerVisibleTime;
    if (open) RebuildSystemInfo();
}

void Helper::RebuildSystemInfo() {
    std::string text = "Scene: <b>" + engine::SceneManager::GetActiveScene().name() + "</b> : " +
                       std::to_string(static_cast<long long>(engine::Time::timeSinceLevelLoad())) + " sec";
    text += "\nInter: " + std::string(AdsManager::IsInterstitialReady() ? "Ready" : "Loading") + " (Count " +
            std::to_string(interShownCount) + ") " + AdsManager::GetInfoLastActiveAd(ADS::AdType::Interstitial);
    text += "\nBanner: " + (AdsManager::GetBannerVisible() ? std::to_string(bannerVisibleTime) + " sec visible"
                                                           : "HIDDEN (Total " + std::to_string(bannerVisibleTime) + " sec)");
    // Minutes are not carried into hours: 3725 seconds reads 62:05.
    const long long run = static_cast<long long>(engine::Time::unscaledTime());
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld", run / 60, run % 60);
    text += "\nTime: " + std::string(clock);
    if (lastFPS < 15) {
        text += "<color=red>";
    } else if (lastFPS < 50) {
        text += "<color=orange>";
    }
    text += " FPS: " + std::to_string(lastFPS);
    // Closes whichever of the two colour tags was opened, since both cases lie below 50.
    if (lastFPS < 50) text += "</color>";
    totalSystemInfo = text;
}

engine::Rect Helper::SliderRect() const {
    return engine::Rect(mainBtnRect.x + 1.1f * mainBtnRect.width, mainBtnRect.y, 3.f * mainBtnRect.width,
                        mainBtnRect.height);
}

engine::Rect Helper::ErrorsButtonRect() const {
    return engine::Rect(mainBtnRect.x, mainBtnRect.y + mainBtnRect.height + 3.f, 2.f * mainBtnRect.width,
                        mainBtnRect.height);
}

void Helper::MoveTimeScaleSlider(float value) {
    // Rounds down to a whole step and then halves: 3.7 becomes 3, a scale of 1.5. The next draw
    // reads the scale back, so the slider settles on 3.
    const float scale = std::floor(std::clamp(value, 0.f, 6.f)) * 0.5f;
    if (scale == engine::Time::timeScale()) return;
    engine::Time::SetTimeScale(scale);
    // The audio groups are told only once, at the first real change of scale; groups that do not
    // exist are passed over.
    if (firstChange) return;
    firstChange = true;
    for (StreamGroup group : {StreamGroup::FX, StreamGroup::VOICE, StreamGroup::MUSIC}) {
        if (Audio::AudioStreamContainer* container = AudioController::GetGroup(group)) container->HandleTimeScale(true);
    }
}

// Shows a copy of the log, so errors that arrive while it is open appear the next time it is
// opened. The height counts line feeds plus wrapped rows: a 120-character message with two short
// trace lines gives 4 + 2 = 6 rows.
void Helper::PressErrorsButton() {
    errorContent = errorsList;
    const int lineFeeds = static_cast<int>(std::count(errorContent.begin(), errorContent.end(), '\n'));
    engine::Log::Info("Font size = " + std::to_string(btnFontSize));
    engine::Log::Info(std::to_string(lineFeeds));
    const float height = engine::Gui::LineHeight(btnFontSize) * static_cast<float>(lineFeeds + additionalLine);
    errorContentRect = engine::Rect(0.f, 0.f, 0.95f * ScreenW(), height);
    // Starts the view at the far end, where the newest records are.
    scrollPosition.y = height;
    if (engine::EventSystem* current = engine::EventSystem::current()) {
        eventSystem = current;
        current->SetEnabled(false);
    }
    openErrorsLog = true;
}

void Helper::CloseErrorsLog() {
    errorContent.clear();
    // The event system may have been destroyed while the log was open, hence the test. errorsList
    // and errorsCount are kept, so the log can be opened again.
    if (eventSystem) eventSystem->SetEnabled(true);
    eventSystem = nullptr;
    openErrorsLog = false;
}

void Helper::OnDrawGui() {
    if (!stylesMade) {
        stylesMade = true;
        // Fixed at the first draw as half the button's height, for example 32 for 64.8, so
        // OnActivate must have set mainBtnRect by then.
        btnFontSize = static_cast<int>(mainBtnRect.height / 2.f);
    }
    const float w = ScreenW();
    const float h = ScreenH();
    if (openErrorsLog) {
        float scrollY = scrollPosition.y;
        if (engine::Gui::BeginScrollView(ToScreen(engine::Rect(5.f, 0.f, w - 15.f, h)), scrollY,
                                         {errorContentRect.width, errorContentRect.height})) {
            const engine::Rect content(0.f, 0.f, errorContentRect.width, errorContentRect.height);
            // An unlabelled button under the text makes a press on the log close it. The closing
            // waits until after EndScrollView, because it clears the text that the label still has
            // to draw.
            const bool close = engine::Gui::Button(engine::Rect(0.f, 0.f, content.width - 20.f, content.height), "");
            engine::Gui::Label(content, errorContent, btnFontSize);
            engine::Gui::EndScrollView();
            scrollPosition.y = scrollY;
            if (close) CloseErrorsLog();
        }
        return;
    }
    if (engine::Gui::Button(ToScreen(mainBtnRect), open ? "Hide" : std::to_string(lastFPS), btnFontSize)) {
        PressMainButton();
    }
    if (open) {
        engine::Gui::Label(ToScreen(systemInfoRect), totalSystemInfo, btnFontSize);
        const engine::Rect slider = SliderRect();
        // The slider works in twice the time scale, so a scale of 1.5 stands at 3.
        const float value = 2.f * engine::Time::timeScale();
        const float moved = engine::Gui::HorizontalSlider(ToScreen(slider), value, 0.f, 6.f);
        if (moved != value) MoveTimeScaleSlider(moved);
        const engine::Rect caption(slider.x, slider.y - slider.height, slider.width, slider.height);
        engine::Gui::Label(ToScreen(caption), "<b>Scale x" + Number(engine::Time::timeScale()) + "</b>", btnFontSize);
    }
    if (errorsCount > 0 &&
        engine::Gui::Button(ToScreen(ErrorsButtonRect()), "ERRORS: " + std::to_string(errorsCount), btnFontSize)) {
        PressErrorsButton();
    }
}

}  // namespace Zorv
