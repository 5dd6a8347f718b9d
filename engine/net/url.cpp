/*
 * Splits an absolute address into its parts with libcurl's URL parser, after stricter checks of
 * its own. Parse refuses blanks and control bytes, then a missing scheme, then a web address
 * without a host, and only then hands the text to libcurl. The parts are read back from the parsed
 * handle rather than cut from the input, so they agree with libcurl's reading of the address.
 */
#include "engine/net/url.hpp"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {
namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// One part of a parsed address, or empty when the address has none.
std::string GetPart(CURLU* handle, CURLUPart part, unsigned flags = 0) {
    // libcurl allocates the string it returns, so it is copied and then given back with curl_free.
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

bool Fail(std::string* whyNot, std::string reason) {
    if (whyNot) *whyNot = std::move(reason);
    return false;
}

}  // namespace

std::string Url::SchemeOf(std::string_view text) {
    // RFC 3986: a letter, then letters, digits, '+', '-' or '.', up to the first ':'.
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    for (std::size_t i = 1; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ':') {
            std::string scheme(text.substr(0, i));
            for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return scheme;
        }
        // Any other character before the colon means there is no scheme: "a/b:c" stops at '/' and
        // yields empty, as does text that ends without a colon.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

std::optional<Url> Url::Parse(std::string_view text, std::string* whyNot) {
    if (text.empty()) {
        Fail(whyNot, "empty address");
        return std::nullopt;
    }
    for (char c : text) {
        // The cast keeps UTF-8 bytes of 0x80 and up from turning negative where char is signed,
        // which would make them count as control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            Fail(whyNot, "address contains a space or a control character");
            return std::nullopt;
        }
    }
    const std::string scheme = SchemeOf(text);
    if (scheme.empty()) {
        Fail(whyNot, "address has no scheme (expected http:// or https://)");
        return std::nullopt;
    }
    if (scheme == "http" || scheme == "https") {
        // libcurl would read "https:///x" or "http:/x" as host "x"; a web address names its host.
        const std::string_view rest = text.substr(scheme.size() + 1);
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
            Fail(whyNot, "malformed address: no host after " + scheme + "://");
            return std::nullopt;
        }
        // "https://:80/" or "https://user@:80/" name a port but no host.
        std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        // Drops user info up to the last '@', so "user:pw@host:81" leaves "host:81" and the colon
        // inside the user info is not taken for a port. With no '/', '?' or '#' in the address,
        // the authority runs to the end of the text.
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
        if (authority.empty() || authority.front() == ':') {
            Fail(whyNot, "malformed address: no host after " + scheme + "://");
            return std::nullopt;
        }
    }
    UrlHandle handle(curl_url());
    if (!handle) {
        Fail(whyNot, "out of memory");
        return std::nullopt;
    }
    const std::string input(text);
    // Any scheme parses here; which ones may be fetched is the caller's decision (IsWeb).
    const CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (code != CURLUE_OK) {
        Fail(whyNot, std::string("malformed address: ") + curl_url_strerror(code));
        return std::nullopt;
    }
    Url url;
    url.scheme_ = GetPart(handle.get(), CURLUPART_SCHEME);
    for (char& ch : url.scheme_) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    url.host_ = GetPart(handle.get(), CURLUPART_HOST);
    for (char& ch : url.host_) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The flag makes libcurl fill in the scheme's default port when none is written. A scheme it
    // knows no port for gives an empty string, stored as 0.
    const std::string port = GetPart(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    url.port_ = port.empty() ? 0 : std::atoi(port.c_str());
    url.path_ = GetPart(handle.get(), CURLUPART_PATH);
    url.query_ = GetPart(handle.get(), CURLUPART_QUERY);
    url.text_ = GetPart(handle.get(), CURLUPART_URL);
    if (url.IsWeb() && url.host_.empty()) {
        Fail(whyNot, "address has no host");
        return std::nullopt;
    }
    return url;
}

}  // namespace engine
