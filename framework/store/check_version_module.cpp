/*
 * Start-up leads to CheckVersion, which either starts the download routine or goes straight to
 * ShowCheckResult with what an earlier check stored. The routine hands the page to ParsePage,
 * which cuts out the version text, lets CompareVersion update the preferences and then shows the
 * result. The steps share their findings through the preferences, so recording must come before
 * showing. A false from ParsePage makes the routine drop the stored version.
 */
#include "framework/store/check_version_module.hpp"

#include "engine/core/log.hpp"
#include "engine/core/startup.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/base/awake_static.hpp"
#include "framework/base/const_settings.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/languages.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/services/next_frame_call.hpp"
#include "framework/services/routine_handler.hpp"
#include "framework/store/application_info_loader.hpp"
#include "framework/store/store_hosts.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv {

using AppStore::StoreTexts;

namespace {

// Repairing comes before stripping: in the bytes C3 0A A9, stripping first would join C3 and A9
// into a valid letter, while this order gives two U+FFFD.
std::string ForLog(std::string_view remote) { return StoreTexts::StripControl(StoreTexts::ValidUtf8(remote)); }

}  // namespace

engine::Event<const std::string&>& CheckVersionModule::OnVersionChecked() {
    static engine::Event<const std::string&> event;
    return event;
}

void CheckVersionModule::StaticAwake() {
    AwakeStatic::Done("Zorv::CheckVersionModule");
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
    NextFrameCall::Add(NextFrameCall::Action(&CheckVersionModule::CheckVersion));
}

void CheckVersionModule::CheckVersion() {
    const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
    // After a download ParsePage shows the panel itself, so only the branch without one calls
    // ShowCheckResult here.
    if (online && Utils::HasTimePassed(dataLastCheckVersionPref, 1, true)) {
        RoutineHandler::Start(DownloadVersionGooglePlay());
    } else {
        ShowCheckResult();
    }
}

engine::Routine CheckVersionModule::DownloadVersionGooglePlay() {
    // The page is asked for in English because ParsePage searches for the English words of its
    // marker.
    auto request = engine::WebRequest::Get(AppStore::ApplicationInfoLoader::GetAndroidAppInfoURL(
        ConstSettings::GetApplicationAlias(), static_cast<int>(Languages::Language::English)));
    request->SetRequestHeader("User-Agent", AppStore::StoreHosts::kUserAgent);
    request->SendWebRequest();
    while (!request->isDone()) co_yield nullptr;
    bool handled = false;
    if (request->result() != engine::WebRequestResult::Success) {
        engine::Log::Warning("Check version on market failed! Error:" + ForLog(request->error()));
    } else {
        // Stamped before parsing, so a page that cannot be read still counts as the day's check; a
        // failed request leaves the stamp alone and is tried again at the next check.
        Utils::SetCurrentTimeToPref(dataLastCheckVersionPref);
        handled = ParsePage(request->downloadHandler().text());
    }
    request.reset();
    if (!handled) ForgetNewerVersion();
}

bool CheckVersionModule::ParsePage(std::string_view page) {
    static constexpr std::string_view kMarker = ">Current Version<";
    const std::size_t at = page.find(kMarker);
    if (at == std::string_view::npos || at == 0) return false;
    const std::size_t from = at + kMarker.size();
    if (page.size() - from < kSliceLength) {
        engine::Log::Warning("Check version on market failed! Error: the page ends too soon after the version mark");
        return true;
    }
    const std::string_view slice = page.substr(from, kSliceLength);
    engine::Log::Info(ForLog(slice));
    // Finds the first '>' directly followed by a digit and reads up to the next '<'. In
    // "/div><span>1.4.2</span>" the first '>' precedes '<' and is passed over, the second gives
    // "1.4.2".
    for (std::size_t gt = slice.find('>'); gt != std::string_view::npos; gt = slice.find('>', gt + 1)) {
        if (gt + 1 >= slice.size()) break;
        const char next = slice[gt + 1];
        if (next == '<' || next < '0' || next > '9') continue;
        const std::size_t lt = slice.find('<', gt + 1);
        // The version runs past the slice, so a cut-off number is not compared and the stored keys
        // stay.
        if (lt == std::string_view::npos) return true;
        const std::string_view version = slice.substr(gt + 1, lt - gt - 1);
        // Four or five characters pass, such as "1.10" or "1.2.3"; "1.10.2" has six and ends the
        // check with the keys untouched.
        if (version.size() != 4 && version.size() != 5) {
            engine::Log::Warning("Check version on market failed! Error: wrong version size " +
                                 std::to_string(version.size()) + " chars.");
            return true;
        }
        if (!StoreTexts::ParseVersion(version)) {
            engine::Log::Warning("Check version on market failed! Error: '" + ForLog(version) +
                                 "' is not a version");
            return true;
        }
        CompareVersion(version);
        ShowCheckResult();
        return true;
    }
    engine::Log::Warning("Check version on market failed! Error: not found version");
    return false;
}

void CheckVersionModule::CompareVersion(std::string_view loadedVersion) {
    const std::string version(loadedVersion);
    if (!version.empty() && !StoreTexts::ParseVersion(version)) {
        engine::Log::Warning("Version in market: '" + ForLog(version) + "' is not a version; nothing recorded.");
        return;
    }
    const std::optional<int> order = StoreTexts::CompareVersions(engine::Application::version(), version);
    // A negative order means the app is older: 1.2.0 against 1.2.1 gives -1 and is recorded. An
    // app version that does not parse gives no order and counts as no update.
    if (version.empty() || !order || *order >= 0) {
        ForgetNewerVersion();
        engine::Log::Info("Version in market: '" + version + "' no update required.");
    } else {
        engine::Prefs::SetString(requereUpdateVersionPref, version);
        // The date is kept if present, so later checks or still newer versions do not restart the
        // count towards the forced form.
        if (!engine::Prefs::HasKey(firstRequereUpdatePref)) Utils::SetCurrentTimeToPref(firstRequereUpdatePref);
        NextFrameCall::SavePrefs();
        engine::Log::Warning("Version in market: '" + version + "' need update.");
    }
    // Handlers are told the version whether or not it is newer, after the preferences are updated.
    if (OnVersionChecked()) OnVersionChecked().Invoke(version);
}

bool CheckVersionModule::IsAvailableUpdateApp() {
    const std::string stored = engine::Prefs::GetString(requereUpdateVersionPref, "");
    if (stored.empty()) return false;
    // Compared afresh with the running app, so a version stored before the user updated no longer
    // opens the panel.
    const std::optional<int> order = StoreTexts::CompareVersions(engine::Application::version(), stored);
    return order && *order < 0;
}

void CheckVersionModule::ShowCheckResult() {
    if (!IsAvailableUpdateApp()) return;
    const bool forced = Utils::HasTimePassed(firstRequereUpdatePref, kForcedAfterDays, false);
    WarningPanel& panel = WarningPanel::ShowUpdateApplication();
    if (forced) {
        panel.OnCancel([] { engine::Application::Quit(); }, false);
        panel.OnFadeClick(nullptr, false);
    } else {
        panel.OnCancel(nullptr, true);
        panel.OnFadeClick(nullptr, true);
    }
}

// Both keys go together: a first date left behind would be kept by CompareVersion and could make
// the next newer version forced at once.
void CheckVersionModule::ForgetNewerVersion() {
    engine::Prefs::DeleteKey(firstRequereUpdatePref);
    engine::Prefs::DeleteKey(requereUpdateVersionPref);
    NextFrameCall::SavePrefs();
}

void RegisterStoreStartup() {
    engine::Startup::Register(engine::StartupPhase::AfterSceneLoad, "Zorv::CheckVersionModule",
                              [] { CheckVersionModule::StaticAwake(); });
}

}  // namespace Zorv
