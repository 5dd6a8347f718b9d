/*
 * Keeps the facts about the platform, the build and the network in one shared state that the
 * static getters read and the setters change. A platform name is first turned into an enum value
 * by ParsePlatform and then passes the same Editor check as a direct SetPlatform. The language is
 * not stored: it is worked out on each call from the test override or, without one, from the
 * environment. Nothing here locks, so calls belong on one thread.
 */
#include "engine/platform/platform.hpp"

#include "engine/core/world.hpp"

#include <cctype>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace engine {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// These defaults are also what ResetForTests brings back, since it assigns a fresh
// ApplicationState.
struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::Android;
    bool debugBuild = kDebugBuild;
    std::string version = "1.0.0";
    std::string identifier = "com.starport.kids";
    std::string productName = "StarPort";
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::optional<std::string> localeOverride;
};

// Built on first use, so a setter called while another file's globals are being initialized still
// finds it ready.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}

struct PlatformAlias {
    std::string_view name;  // lower case
    RuntimePlatform platform;
};

// Names must be lower case here, because ParsePlatform lowers its input and then compares exactly.
constexpr PlatformAlias kPlatformNames[] = {
    {"android", RuntimePlatform::Android},
    {"iphoneplayer", RuntimePlatform::IPhonePlayer},
    {"iphone", RuntimePlatform::IPhonePlayer},
    {"ios", RuntimePlatform::IPhonePlayer},
    {"windowsplayer", RuntimePlatform::WindowsPlayer},
    {"windows", RuntimePlatform::WindowsPlayer},
    {"osxplayer", RuntimePlatform::OSXPlayer},
    {"osx", RuntimePlatform::OSXPlayer},
    {"mac", RuntimePlatform::OSXPlayer},
    {"linuxplayer", RuntimePlatform::LinuxPlayer},
    {"linux", RuntimePlatform::LinuxPlayer},
    {"webglplayer", RuntimePlatform::WebGLPlayer},
    {"webgl", RuntimePlatform::WebGLPlayer},
    {"editor", RuntimePlatform::Editor},
};

// An empty variable counts as unset: with LC_ALL empty, LC_MESSAGES missing and LANG at
// ru_RU.UTF-8, the result is ru_RU.UTF-8. With none of them set the string is empty.
std::string LocaleFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return value;
    }
    return {};
}

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
        case RuntimePlatform::Editor:
            return "Editor";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "Unknown";
}

std::optional<RuntimePlatform> ParsePlatform(std::string_view name) {
    std::string lower;
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, and a plain char can be negative.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const PlatformAlias& alias : kPlatformNames) {
        if (alias.name == lower) return alias.platform;
    }
    return std::nullopt;
}

RuntimePlatform Application::platform() {
    return State().platform;
}

bool Application::SetPlatform(RuntimePlatform platform) {
    ApplicationState& state = State();
    // Tested before the assignment, so a refusal leaves the previous platform and names it in the
    // log.
    if (platform == RuntimePlatform::Editor && !state.debugBuild) {
        Log::Error("Application: a release build cannot run as the Editor; staying on " +
                   std::string(PlatformName(state.platform)));
        return false;
    }
    state.platform = platform;
    return true;
}

bool Application::SetPlatform(std::string_view name) {
    std::optional<RuntimePlatform> platform = ParsePlatform(name);
    if (!platform) {
        Log::Error("Application: unknown platform \"" + std::string(name) + "\"; staying on " +
                   std::string(PlatformName(State().platform)));
        return false;
    }
    return SetPlatform(*platform);
}

bool Application::isMobilePlatform() {
    RuntimePlatform platform = State().platform;
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

void Application::Quit() {
    // Without a current world the call does nothing.
    if (World* world = World::Current()) world->RequestQuit();
}

bool Application::isEditor() {
    return State().platform == RuntimePlatform::Editor;
}
bool Application::isDebugBuild() {
    return State().debugBuild;
}
void Application::SetDebugBuildForTests(bool debugBuild) {
    State().debugBuild = debugBuild;
}

// The reference points into the shared state, so a later SetVersion or ResetForTests changes what
// it reads.
const std::string& Application::version() {
    return State().version;
}
void Application::SetVersion(std::string_view version) {
    State().version = std::string(version);
}
const std::string& Application::identifier() {
    return State().identifier;
}
void Application::SetIdentifier(std::string_view identifier) {
    State().identifier = std::string(identifier);
}
const std::string& Application::productName() {
    return State().productName;
}
void Application::SetProductName(std::string_view name) {
    State().productName = std::string(name);
}

NetworkReachability Application::internetReachability() {
    return State().reachability;
}
void Application::SetInternetReachabilityForTests(NetworkReachability reachability) {
    State().reachability = reachability;
}

SystemLanguage Application::systemLanguage() {
    // An override that is present but empty still wins over the environment.
    const std::optional<std::string>& locale = State().localeOverride;
    return SystemLanguageFromLocale(locale ? *locale : LocaleFromEnvironment());
}

std::string_view Application::systemLanguageName() {
    return SystemLanguageName(systemLanguage());
}

void Application::SetSystemLocaleForTests(std::string_view locale) {
    State().localeOverride = std::string(locale);
}

void Application::ResetForTests() {
    State() = ApplicationState{};
}

}  // namespace engine
