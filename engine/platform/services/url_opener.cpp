/*
 * Checks a link against fixed rules and, when none of them objects, passes it to a replaceable
 * launcher or to a spawned xdg-open. Open asks RefusalReason first, so a launcher receives
 * accepted links only. The launcher and the list of child processes are function-local statics,
 * built on first use and shared by later calls without a lock.
 */
#include "engine/platform/services/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {
namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// xdg-open usually exits at once; its finished processes are collected on the next open so none
// stays a zombie for long, and the main thread never waits for a browser.
void ReapChildren() {
    std::erase_if(Children(), [](pid_t pid) {
        int status = 0;
        // waitpid gives 0 while the child still runs, which keeps its entry; a collected pid or -1
        // for an error drops it.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool SpawnXdgOpen(const std::string& url) {
    ReapChildren();
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror gets rc, and pid is used only
    // after success.
    if (rc != 0) {
        Log::Error("OpenUrl: xdg-open could not be started (" + std::string(std::strerror(rc)) + ") for " + url);
        return false;
    }
    Children().push_back(pid);
    return true;
}

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

std::string LowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    // Without a colon the scheme is empty, which RefusalReason then turns down.
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

std::string UrlOpener::RefusalReason(std::string_view url) {
    if (url.empty()) return "the link is empty";
    if (url.size() > kMaxLength) return "the link is longer than " + std::to_string(kMaxLength) + " characters";
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "the link holds a space or a control character";
    }
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return "the scheme \"" + scheme + "\" is not allowed (only http, https and market)";
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.substr(0, 2) != "//") return "the link has no \"//\" after its scheme";
    const std::string_view afterSlashes = rest.substr(2);
    const std::size_t hostEnd = afterSlashes.find_first_of("/?#");
    // When no '/', '?' or '#' follows, hostEnd is npos and the host runs to the end.
    const std::string_view host = afterSlashes.substr(0, hostEnd);
    if (host.empty() || host.find('@') != std::string_view::npos) return "the link has no plain host";
    return {};
}

bool UrlOpener::Open(std::string_view url) {
    const std::string reason = RefusalReason(url);
    if (!reason.empty()) {
        Log::Error("OpenUrl refused \"" + std::string(url.substr(0, 200)) + "\": " + reason);
        return false;
    }
    const std::string link(url);
    const Launcher& launcher = CurrentLauncher();
    // An empty std::function tests false, which selects xdg-open.
    return launcher ? launcher(link) : SpawnXdgOpen(link);
}

void UrlOpener::SetLauncherForTests(Launcher launcher) { CurrentLauncher() = std::move(launcher); }

}  // namespace engine
