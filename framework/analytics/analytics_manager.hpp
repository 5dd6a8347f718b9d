#pragma once
// Zorv::AnalyticsManager: the framework's analytics front. Code logs named events with optional
// fields; the manager checks the name, drops every event when the app does not run on a mobile
// platform (editor, desktop; see engine::Application::platform, Android by default), and hands
// each accepted event to the sinks subscribed to OnLogEvent. By itself it logs "StartApplication"
// once, on the first next-frame tick after it comes up, and "LogScreen" with the field "message" =
// the new active scene's name at every active-scene change except to "None" (with "_" and
// game_mode appended while game_mode is above 0: GameMap in mode 2 is "GameMap_2").
//
//   Zorv::AnalyticsManager::OnLogEvent() += {this, &Sink::Forward};   // a sink
//   Zorv::AnalyticsManager::Log(Zorv::AnalyticsEvents::Custom, "tapped");
//   Zorv::AnalyticsManager::Log("LevelComplete", Zorv::AnalyticsFields{{"stars", 3}});
//
// The manager comes up at its first use (any member function below, Init included; reading or
// writing game_mode alone does not count): it subscribes to the runtime's active-scene change for
// the whole run and posts the start event to Zorv::NextFrameCall.
// Failures: a name that is empty or longer than 40 UTF-16 units is logged as an error and dropped;
// a failing sink is logged (prefix "Analytics ► ") and the other sinks still get the event; a
// failing screen-view hook is logged (prefix "AnalyticsManager OnScreenViewLog") and the screen
// name stays as it was. Nothing reaches the caller or the scene change. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/delegate.hpp"
#include "engine/core/scene.hpp"
#include "framework/analytics/analytics_events.hpp"

namespace Zorv {

// One field value: an integer, a float, a string, or no value (std::monostate, written as "").
using AnalyticsValue = std::variant<int, long long, float, double, std::string, std::monostate>;
// An event's fields in the order they were written (sinks and ConvertFieldsToString keep it).
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsManager {
public:
    static constexpr std::string_view log_tag = "Analytics ► ";
    static constexpr int kMaxEventNameLength = 40;  // UTF-16 units

    // A sink gets the event's name and its fields, or null when the event has none; the fields live
    // for the call only.
    using Sink = engine::Delegate<void(const std::string& eventName, const AnalyticsFields* fields)>;
    // May rewrite or blank the screen message (already carrying the game mode) before it is logged.
    using ScreenViewHook = std::function<void(std::string& message, engine::Scene scene)>;

    // The sinks: a plain multicast list (adding twice calls twice, -= removes the last equal one),
    // called in order of addition on a snapshot; a sink bound to a destroyed engine object is
    // dropped.
    class LogEventHook {
    public:
        LogEventHook& operator+=(Sink sink);
        LogEventHook& operator-=(const Sink& sink);
        int Count() const { return static_cast<int>(sinks_.size()); }
        explicit operator bool() const { return !sinks_.empty(); }
        void Clear() { sinks_.clear(); }

    private:
        friend class AnalyticsManager;
        std::vector<Sink> sinks_;
    };

    // Brings the manager up when it is not up yet (the first use of any member does the same).
    static void Init();

    static void Log(std::string_view eventName, const AnalyticsFields* fields = nullptr);
    static void Log(std::string_view eventName, const AnalyticsFields& fields) { Log(eventName, &fields); }
    // The event's member name; an empty value sends no fields, otherwise the field "message".
    static void Log(AnalyticsEvents event, std::string_view value = {});

    static LogEventHook& OnLogEvent();
    // Assign (or clear with nullptr) the one screen-view hook.
    static ScreenViewHook& OnScreenViewLog();

    // "" for null; otherwise "key:value" entries joined by ";" in field order ("message:GameMap").
    static std::string ConvertFieldsToString(const AnalyticsFields* fields);
    static std::string ConvertFieldsToString(const AnalyticsFields& fields) { return ConvertFieldsToString(&fields); }

    // The game mode appended to screen names when above 0.
    static inline int game_mode = 0;

    // Unsubscribes from the scene change, forgets sinks, hook and game mode; the next use brings
    // the manager up again (and posts a fresh start event).
    static void ResetForTests();

private:
    static void EnsureInitialised();
    static void OnActiveSceneChanged(engine::Scene previous, engine::Scene next);
    static void LogStartApplication();

    static inline bool initialised_ = false;
    static inline LogEventHook onLogEvent_;
    static inline ScreenViewHook onScreenViewLog_;
};

}  // namespace Zorv
