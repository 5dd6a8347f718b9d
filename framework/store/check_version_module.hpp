#pragma once
// Zorv::CheckVersionModule: on Android, at most once a day, reads the app's page in the Android
// store and records whether it offers a newer version; a recorded newer version opens the update
// form of the warning panel at start-up, which after 14 days can no longer be dismissed (its cancel
// quits the app).
//
//   Zorv::RegisterStoreStartup();                        // app start: StaticAwake after the zero scene
//   if (Zorv::CheckVersionModule::IsAvailableUpdateApp()) ShowUpdateButton();
//   Zorv::CheckVersionModule::OnVersionChecked() += handler;   // told the store version text
//
// State lives only in the three preference keys below, as text (time stamps as Zorv::Utils writes
// them). A failed request or a page without a version forgets a recorded newer version. A page that
// ends too soon after its version marker, or a version text that is no dotted number of two to four
// parts, ends the check there: the time of the request stays stored and the other keys are left.
// Versions compare part by part, a missing part lower than any present one (1.2 < 1.2.0); a stored
// or app version that is no such number means no update. Store text reaches the log with control
// characters stripped. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/event.hpp"
#include "engine/routine/routine.hpp"

namespace Zorv {

class CheckVersionModule {
public:
    static inline constexpr const char* dataLastCheckVersionPref = "dateVersLastCheck";
    static inline constexpr const char* firstRequereUpdatePref = "dateFirstRequereUpdate";
    static inline constexpr const char* requereUpdateVersionPref = "requereVersionUpdateStr";
    static constexpr int kForcedAfterDays = 14;
    static constexpr std::size_t kSliceLength = 120;  // characters read after the version marker

    static void StaticAwake();
    static void CheckVersion();
    static engine::Routine DownloadVersionGooglePlay();
    // False when the page holds no version (the check failed); true when it was handled, with or
    // without a result.
    static bool ParsePage(std::string_view page);
    static void CompareVersion(std::string_view loadedVersion);
    static bool IsAvailableUpdateApp();
    static void ShowCheckResult();

    static engine::Event<const std::string&>& OnVersionChecked();

private:
    static void ForgetNewerVersion();
};

// Registers CheckVersionModule::StaticAwake as an after-scene start-up initialiser.
void RegisterStoreStartup();

}  // namespace Zorv
