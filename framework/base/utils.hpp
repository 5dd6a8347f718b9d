#pragma once
// Zorv::Utils: small framework-wide helpers.
//
//   Zorv::Utils::LogException(e, "NextFrameCall");          // inside a catch: the one way to log it
//   Lang lang = Zorv::Utils::ToEnum("russian", Lang::English);   // member names, ignoring case
//   const Sprite& s = Zorv::Utils::GetRandomElement(sprites);
//   Zorv::Utils::SetCurrentTimeToPref("LastReward");
//   if (Zorv::Utils::HasTimePassed("LastReward", 1, true)) GiveReward();   // a day after the stamp
//
// LogException writes an exception-level log line whose type is Zorv::CatchedException and whose
// text is "<prefix> <failure type> - <failure message>". isEditor() is true only when the runtime's
// platform setting is Editor (never in a release build).
//
// Random helpers draw from engine::Random. GetRandomElement of an empty list logs an error and gives
// T's default rather than reading out of range. Enumeration helpers need Zorv::EnumInfo<T>
// (enum_info.hpp).
//
// Time stamps are the moment (engine::Clock's UTC milliseconds) as decimal text in engine::Prefs; the
// same moment reads back on the same device whatever its time zone does meanwhile. Delays are
// milliseconds of real time (days are 24 h).
//
// UnencodeHtml removes every numeric character reference "&#...;"; an "&#" that no ";" follows ends
// the scan and the rest of the text stays as it is.
#include <chrono>
#include <cstdint>
#include <exception>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/math/vector2.hpp"
#include "engine/math/vector3.hpp"
#include "engine/platform/platform.hpp"
#include "framework/base/enum_info.hpp"

namespace Zorv {

class Utils {
public:
    static void LogException(const std::exception& e, std::string_view prefix);
    static bool isEditor();
    static engine::RuntimePlatform GetTargetPlatform();

    // --- random picks ---
    template <class T>
    static T GetRandomElement(const std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Error("Utils: GetRandomElement of an empty list; the default value is used");
            return T{};
        }
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <class T>
    static T GetRandomEnum() {
        auto members = EnumInfo<T>::Members();
        if (members.empty()) return T{};
        return members[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(members.size())))].value;
    }
    // Fisher-Yates from the end: element i swaps with one drawn from 0..i.
    template <class T>
    static void ShuffleThis(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            int r = engine::Random::Range(0, i + 1);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
        }
    }

    // --- enumerations ---
    // The member named by `text`, ignoring case; `defaultValue` for an empty text or no match.
    template <class T>
    static T ToEnum(std::string_view text, T defaultValue) {
        if (text.empty()) return defaultValue;
        for (const EnumMember<T>& member : EnumInfo<T>::Members())
            if (EqualsIgnoreCase(member.name, text)) return member.value;
        return defaultValue;
    }
    template <class T>
    static void Add(std::set<std::string>& set, T value) {
        set.insert(std::string(EnumName(value)));
    }

    // --- lists ---
    template <class T>
    static std::vector<T> CopyAndAddToEnd(const std::vector<T>& array, T element) {
        std::vector<T> result = array;
        result.push_back(std::move(element));
        return result;
    }
    template <class T>
    static std::string ConvertToString(const std::vector<T>& list) {
        std::ostringstream out;
        out << "Length = " << list.size() << '\n';
        for (std::size_t i = 0; i < list.size(); ++i) out << i << ":\t" << list[i] << '\n';
        return out.str();
    }

    // --- time stamps in the preferences ---
    static void SetCurrentTimeToPref(std::string_view key);
    static bool HasTimePassed(std::string_view key, int days, bool defVal);
    static bool HasTimePassed(std::string_view key, std::chrono::milliseconds delay, bool defVal);

    // --- text and numbers ---
    static std::string UnencodeHtml(std::string_view text);
    // Rate to cover the distance in `duration` seconds; 0 for a zero duration.
    static float CalcMultiplier(float current, float target, float duration);
    static float CalcMultiplier(engine::Vector2 current, engine::Vector2 target, float duration);
    static float CalcMultiplier(engine::Vector3 current, engine::Vector3 target, float duration);

    // A new default settings record; the path and the flag only matter to authoring tools.
    template <class T>
    static T CreateScriptableAsset(std::string_view path, bool askCreateAsset) {
        (void)path;
        (void)askCreateAsset;
        return T{};
    }

    // ASCII case-insensitive equality.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

namespace Utility {
// The authoring editor's own preference store does not exist in the app: every read is the default.
class GetEditorPrefs {
public:
    static bool Bool(std::string_view key, bool defValue) {
        (void)key;
        return defValue;
    }
};
}  // namespace Utility

}  // namespace Zorv
