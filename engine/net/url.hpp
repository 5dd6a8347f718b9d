#pragma once
// Url: an absolute web address taken apart, for the checks made before anything goes on the wire.
// Parse accepts only well-formed absolute addresses; IsWeb() tells whether the scheme is one the
// runtime will fetch (http or https; everything else, file:, ftp:, data:, gopher:..., is refused by
// WebRequest). Scheme and host come back lower-case; the port is the one written or the scheme's
// default (80, 443), or 0 when the scheme has none.
//
//   auto url = Url::Parse("https://Example.org:8443/a/b?x=1");
//   if (url && url->IsHttps()) ...   // host() "example.org", port() 8443, path() "/a/b", query() "x=1"
//
// Parse never throws; on failure it returns nullopt and, when `whyNot` is given, a reason text.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Url {
public:
    static std::optional<Url> Parse(std::string_view text, std::string* whyNot = nullptr);
    // The scheme before the first ':' (lower-case), or empty when the text does not start with one.
    static std::string SchemeOf(std::string_view text);

    const std::string& text() const { return text_; }  // normalised full address
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::string& path() const { return path_; }    // "/" at least for web addresses
    const std::string& query() const { return query_; }  // without the '?'

    bool IsHttp() const { return scheme_ == "http"; }
    bool IsHttps() const { return scheme_ == "https"; }
    bool IsWeb() const { return IsHttp() || IsHttps(); }

private:
    std::string text_;
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string path_;
    std::string query_;
};

}  // namespace engine
