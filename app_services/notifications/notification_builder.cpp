/*
 * Chooses a text for the device language, turns minutes of the day into a time stamp for tomorrow
 * and hands the result to NativeNotifications. OnCreate and the member Build both lead to the
 * static Build, which works on its own copy of the notification. A preference per id keeps a
 * repeating notification from being scheduled twice.
 */
#include "app_services/notifications/notification_builder.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/storage/prefs.hpp"
#include "framework/services/delayed_call_handler.hpp"
#include "framework/services/next_frame_call.hpp"

namespace Zorv {

void NotificationBuilder::OnCreate() {
    if (!awakeBuild || engine::Application::platform() != engine::RuntimePlatform::Android) return;
    // The copies are taken now, so later changes to the component do not reach the delayed build.
    DelayedCallHandler::Invoke([info = info, texts = localizedText] { Build(info, texts); }, kBuildDelaySeconds,
                               false, true);
}

bool NotificationBuilder::Build() { return Build(info, localizedText); }

std::optional<NotificationBuilder::LocalizedNotify> NotificationBuilder::SelectText(int systemLanguage) const {
    return SelectText(localizedText, systemLanguage);
}

std::optional<NotificationBuilder::LocalizedNotify> NotificationBuilder::SelectText(
    const std::vector<LocalizedNotify>& texts, int systemLanguage) {
    // Among entries of the same language the first wins. With entries 10 and 30, device language
    // 30 gets the second and any other gets 10.
    for (const LocalizedNotify& entry : texts)
        if (entry.lang == systemLanguage) return entry;
    for (const LocalizedNotify& entry : texts)
        if (entry.lang == static_cast<int>(engine::SystemLanguage::English)) return entry;
    if (!texts.empty()) return texts.front();
    return std::nullopt;
}

// Taken by value because targetTime is overwritten: the component's own field keeps its minutes
// and can be built again.
bool NotificationBuilder::Build(NativeNotifications::Builder info, const std::vector<LocalizedNotify>& texts) {
    const bool repeating = info.repeatRate != 0;
    if (repeating) {
        // Drawn before the key is formed, so the key checked here and the one stored below carry
        // the same id.
        if (info.id == -1) info.id = engine::Random::Range(NativeNotifications::kRandomIdMin, NativeNotifications::kRandomIdMax + 1);
        if (engine::Prefs::HasKey(kBuiltPrefPrefix + std::to_string(info.id))) return false;
    }
    std::optional<LocalizedNotify> text =
        SelectText(texts, static_cast<int>(engine::Application::systemLanguage()));
    if (!text) {
        engine::Log::Error("NotificationBuilder: localized text for not found.");
        return false;
    }
    // The limit is 527040 minutes, which also keeps the cast to int below in range.
    if (info.targetTime < 0 || info.targetTime > kMaxMinutes) {
        engine::Log::Error("NotificationBuilder: the time of day " + std::to_string(info.targetTime) +
                           " minutes is out of range; nothing is scheduled.");
        return false;
    }
    const engine::DateTime today = engine::Clock::ToLocal(engine::Clock::NowUtcMs());
    // Built as a wall-clock time of tomorrow, so a clock change overnight does not shift it.
    engine::DateTime when{today.year, today.month, today.day + 1, 0, static_cast<int>(info.targetTime), 0};
    // The fields go in uncarried: on 31 January with 600 minutes they read day 32, minute 600, and
    // the conversion has to make 1 February, 10:00 of them.
    info.TargetTime(when);
    info.title = text->title;
    info.message = text->message;
    const bool built = info.Build();
    // Stored only on success, so a failed attempt can be repeated at the next start.
    if (built && repeating) {
        engine::Prefs::SetString(kBuiltPrefPrefix + std::to_string(info.id), "1");
        NextFrameCall::SavePrefs();
    }
    return built;
}

}  // namespace Zorv
