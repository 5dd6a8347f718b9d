#pragma once
// Facts about the device and the build the game runs on. On the desktop the runtime stands in for
// the phone, so the platform is a setting: Android unless the game's `--platform NAME` or a test
// picks another one. Game code branches on these facts exactly as it would on the device.
//
//   if (Application::isMobilePlatform()) ShowRateDialog();
//   Localization::Use(Application::systemLanguageName());     // "English", "Russian", ...
//
// isEditor() is true only when the setting is Editor, and a release build (one that is not a debug
// build) refuses that setting with a logged error and keeps the one it had, so editor-only tools
// can never be switched on in a shipped game.
// The system language comes from the locale in LC_ALL, then LC_MESSAGES, then LANG (the first that
// is set and not empty), mapped as system_language.hpp describes.
//
// State (main thread only): the settings below, kept in platform.cpp; ResetForTests restores them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/system_language.hpp"

namespace engine {

enum class RuntimePlatform {
    Android,
    IPhonePlayer,
    WindowsPlayer,
    OSXPlayer,
    LinuxPlayer,
    WebGLPlayer,
    Editor
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// The member's name ("IPhonePlayer").
std::string_view PlatformName(RuntimePlatform platform);
// Case-insensitive member names, plus the short names people type on a command line: "iphone" or
// "ios", "windows", "osx" or "mac", "linux", "webgl". Nullopt for anything else.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name);

class Application {
public:
    static RuntimePlatform platform();
    // False (and a logged error) when refused; the previous platform stays.
    static bool SetPlatform(RuntimePlatform platform);
    // For `--platform NAME`: an unknown name is logged as an error and changes nothing.
    static bool SetPlatform(std::string_view name);

    static bool isMobilePlatform();  // Android and iPhone
    // Asks the game loop to stop after this frame; the quit hooks run and the preferences are saved.
    static void Quit();
    static bool isEditor();
    static bool isDebugBuild();
    // Lets a test see how a release build (false) or a debug build (true) behaves.
    static void SetDebugBuildForTests(bool debugBuild);

    static const std::string& version();  // "1.0.0"
    static void SetVersion(std::string_view version);
    static const std::string& identifier();  // "com.starport.kids"
    static void SetIdentifier(std::string_view identifier);
    static const std::string& productName();  // "StarPort"
    static void SetProductName(std::string_view name);

    static NetworkReachability internetReachability();  // the local network unless a test says otherwise
    static void SetInternetReachabilityForTests(NetworkReachability reachability);

    static SystemLanguage systemLanguage();
    static std::string_view systemLanguageName();
    // Replaces the locale read from the environment until ResetForTests.
    static void SetSystemLocaleForTests(std::string_view locale);

    static void ResetForTests();
};

}  // namespace engine
