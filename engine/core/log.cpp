/*
 * Builds log messages, echoes them to stderr and passes them to the subscribed listeners. The
 * logging calls all end in Emit, which reads the settings and the listener list under a mutex and
 * does its output after releasing it. That state is created on first use, so logging also works
 * while other static objects are still being constructed.
 */
#include "engine/core/log.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <regex>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextKey = 1;
    bool keepTags = false;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Emit(LogMessage message) {
    LogState& state = State();
    std::vector<Log::Listener> listeners;
    bool echo, keepTags;
    {
        // Listeners are copied out so that the lock is released before they run. The mutex is not
        // recursive, so a listener that adds or removes a listener would otherwise deadlock. A
        // listener removed while a message is being delivered can still receive that message.
        std::lock_guard lock(state.mutex);
        for (auto& [key, fn] : state.listeners) listeners.push_back(fn);
        echo = state.echo;
        keepTags = state.keepTags;
    }
    if (echo) {
        std::string shown = keepTags ? message.text : Log::StripColorTags(message.text);
        std::fprintf(stderr, "[%s] %s\n", LevelTag(message.level), shown.c_str());
        if (!message.trace.empty()) std::fprintf(stderr, "%s\n", message.trace.c_str());
    }
    for (auto& listener : listeners) {
        try {
            listener(message);
        } catch (...) {
            // A failing listener must not take the log down with it.
        }
    }
}

}  // namespace

void Log::Info(std::string_view text) { Emit({LogLevel::Info, std::string(text), {}, {}}); }
void Log::Warning(std::string_view text) { Emit({LogLevel::Warning, std::string(text), {}, {}}); }
void Log::Error(std::string_view text) { Emit({LogLevel::Error, std::string(text), {}, {}}); }

void Log::Exception(std::string_view typeName, std::string_view message, std::string_view trace) {
    std::string text = std::string(typeName) + ": " + std::string(message);
    Emit({LogLevel::Exception, std::move(text), std::string(typeName), std::string(trace)});
}

void Log::Exception(const std::exception& e, std::string_view prefix) {
    // A prefix "Tick:" on a std::runtime_error("bad") is logged as "std::runtime_error: Tick:
    // bad".
    std::string message = prefix.empty() ? std::string(e.what()) : std::string(prefix) + " " + e.what();
    Exception(TypeNameOf(e), message);
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Keys count up and are not reused after a removal, so a stale key removes nothing.
    int key = state.nextKey++;
    state.listeners.emplace_back(key, std::move(listener));
    return key;
}

void Log::RemoveListener(int key) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [key](auto& entry) { return entry.first == key; });
}

void Log::KeepColorTags(bool keep) {
    std::lock_guard lock(State().mutex);
    State().keepTags = keep;
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

std::string Log::StripColorTags(std::string_view text) {
    // Matches opening and closing tags in any letter case, with or without a value:
    // "<color=red>Hi</COLOR>" becomes "Hi". Being static, the pattern is compiled only once.
    static const std::regex tags("</?color(=[^>]*)?>", std::regex::icase);
    return std::regex_replace(std::string(text), tags, "");
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. On failure the
    // raw name is returned instead.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// typeid on a reference to a polymorphic type yields the dynamic type, so a caught base reference
// still logs the derived name.
std::string TypeNameOf(const std::exception& e) { return Demangle(typeid(e).name()); }

}  // namespace engine
