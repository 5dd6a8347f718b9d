// Web addresses from settings, replies and store pages: Parse never crashes; a refusal names its
// reason; an accepted address has a lower-case scheme that is the text's own, a web address has a
// host, a port and a path; and a web address's normalised text parses again to the same parts.
#include <cctype>

#include "engine/net/url.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using engine::Url;

bool LowerCase(const std::string& text) {
    for (unsigned char c : text) {
        if (std::isupper(c)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Bytes(data, size);
    std::string whyNot;
    const std::optional<Url> url = Url::Parse(text, &whyNot);
    if (!url) {
        FUZZ_REQUIRE(!whyNot.empty(), "a refused address names its reason");
        return 0;
    }
    FUZZ_REQUIRE(url->scheme() == Url::SchemeOf(text), "the scheme is the one written");
    FUZZ_REQUIRE(LowerCase(url->scheme()) && LowerCase(url->host()), "scheme and host are lower-case");
    if (url->IsWeb()) {
        FUZZ_REQUIRE(!url->host().empty(), "a web address has a host");
        FUZZ_REQUIRE(url->port() >= 0 && url->port() <= 65535, "a web address has a port number");
        FUZZ_REQUIRE(url->path().starts_with("/"), "a web address has a path");
    }
    // Non-web addresses are only ever refused, and libcurl writes some of them (file:'//x) in a form
    // it does not read back; the round trip is promised for the addresses that are fetched.
    if (!url->IsWeb()) return 0;
    const std::optional<Url> again = Url::Parse(url->text());
    FUZZ_REQUIRE(again.has_value(), "the normalised address parses");
    FUZZ_REQUIRE(again->text() == url->text() && again->scheme() == url->scheme() && again->host() == url->host() &&
                     again->port() == url->port() && again->path() == url->path() && again->query() == url->query(),
                 "the normalised address parses to the same parts");
    return 0;
}
