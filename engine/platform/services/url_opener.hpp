#pragma once
// UrlOpener: opening a link outside the game (a store page, the privacy policy), the desktop's
// version of the phone's "open URL". Only http://, https:// (store pages included) and market://
// store links are accepted; any other scheme (file:, javascript:, intent:, a bare path...), a link
// without a host, or one holding spaces or control characters is refused with a logged error.
// An accepted link is handed to `xdg-open` through posix_spawnp as a single argument, with no
// shell in between, so nothing in the link can run as a command.
//
//   engine::OpenUrl("market://details?id=com.starport.kids");
//
// Tests set a launcher that records instead of spawning (SetLauncherForTests).
// State: the launcher and the children still to be reaped (url_opener.cpp), main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
public:
    // Returns true when the link was handed on.
    using Launcher = std::function<bool(const std::string& url)>;

    static constexpr std::size_t kMaxLength = 8192;

    // False (and a logged error) when refused or when the launcher fails.
    static bool Open(std::string_view url);
    // Why a link is refused; empty when it is accepted.
    static std::string RefusalReason(std::string_view url);
    // Null puts the xdg-open launcher back.
    static void SetLauncherForTests(Launcher launcher);
};

inline bool OpenUrl(std::string_view url) { return UrlOpener::Open(url); }

}  // namespace engine
