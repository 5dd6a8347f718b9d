// Links handed to the system browser or store (policy pages, store pages, ads): the opener refuses
// anything but a short http, https or market link with a plain host, and never starts a program for
// a refused one.
#include <cctype>

#include "engine/platform/services/url_opener.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static int launches = 0;
    static const bool installed = [] {
        engine::UrlOpener::SetLauncherForTests([](const std::string&) {
            ++launches;
            return true;
        });
        return true;
    }();
    (void)installed;
    const std::string_view link = fuzz::Bytes(data, size);
    const std::string reason = engine::UrlOpener::RefusalReason(link);
    launches = 0;
    const bool opened = engine::UrlOpener::Open(link);
    FUZZ_REQUIRE(opened == reason.empty() && launches == (opened ? 1 : 0), "only an accepted link is opened");
    if (!opened) return 0;
    FUZZ_REQUIRE(link.size() <= engine::UrlOpener::kMaxLength, "an opened link is short");
    for (unsigned char c : link) FUZZ_REQUIRE(c > 0x20 && c != 0x7f, "an opened link has no space or control");
    const std::string lower = Lower(link);
    FUZZ_REQUIRE(lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("market://"),
                 "an opened link has an allowed scheme");
    const std::string_view rest = link.substr(link.find("//") + 2);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    FUZZ_REQUIRE(!host.empty() && host.find('@') == std::string_view::npos, "an opened link has a plain host");
    return 0;
}
