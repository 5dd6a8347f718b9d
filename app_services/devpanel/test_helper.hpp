#pragma once
// Zorv::HiddenInformation::TestHelper: the testers' overlay, added by the developer panel to the
// persistent service container so it stays across scene loads. Drawn with the immediate-mode GUI:
// a draggable main button (the frame rate, or "Hide" while the status block is shown), the status
// block (scene and its age, interstitial readiness and count, banner time, run time, frame rate in
// red below 15 and orange below 50), a time-scale slider in steps of 0.5 from 0 to 3, and, once an
// error was logged, an "ERRORS: n" button that opens a scrollable log of the errors, assertions and
// exceptions logged since the overlay was added (each with at most three lines of its trace).
// While the log is open the game's UI input is off; closing it turns the input back on.
//
//   Zorv::ServiceContainer::AddComponent<Zorv::HiddenInformation::TestHelper>();
//
// Rectangles are in GUI coordinates: screen pixels with the origin at the top-left corner. The
// frame rate is measured once per second of unscaled time; a frame that took no time keeps the last
// figure. The time scale set with the slider stays after the overlay is removed.
#include <string>

#include "app_services/devpanel/hidden_information.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {
class EventSystem;
}

namespace Zorv {

class HiddenInformation::TestHelper : public engine::Component {
public:
    static constexpr int kLongLine = 55;        // characters of a log line that fit on one line
    static constexpr int kTraceLines = 3;       // trace lines kept per record

    engine::Rect mainBtnRect;
    engine::Rect systemInfoRect;
    engine::Rect errorContentRect;
    engine::Ref<engine::EventSystem> eventSystem;
    int btnFontSize = 0;    // the button and label styles' font size, set on the first draw
    bool stylesMade = false;
    int errorsCount = 0;
    int additionalLine = 0;
    int bannerVisibleTime = 0;
    int interShownCount = 0;
    int lastFPS = 0;
    float nextUpdateTime = 0.f;
    bool open = true;
    bool openErrorsLog = false;
    bool drag = false;
    bool firstChange = false;
    std::string totalSystemInfo;
    std::string errorContent;
    std::string errorsList;
    engine::Vector2 scrollPosition;
    engine::Vector2 startTouch;

    void OnActivate() override;
    void OnDeactivate() override;
    void LateTick() override;
    void OnDrawGui() override;

    void HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogLevel type);
    void AdsManager_OnInterstitialShown();

    // The once-a-second step: frame rate, banner time and (while open) the status text.
    void MeasureFrameRate(float unscaledNow, float unscaledDelta);
    void RebuildSystemInfo();
    // What the controls do when pressed or moved.
    void PressMainButton() { open = !open; }
    void PressErrorsButton();
    void CloseErrorsLog();
    // The slider's new value (0..6, twice the time scale).
    void MoveTimeScaleSlider(float value);
    // The slider's and the errors button's rectangles, following the main button.
    engine::Rect SliderRect() const;
    engine::Rect ErrorsButtonRect() const;

private:
    int logListener_ = 0;
    bool listening_ = false;
    engine::Delegate<void()> shownHandler_;
};

}  // namespace Zorv
