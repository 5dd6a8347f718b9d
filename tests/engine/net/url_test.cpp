// Address parsing: the parts of good addresses and the reasons bad ones are turned down.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/url.hpp"
#include "engine/net/web_request.hpp"

using engine::Url;

namespace {

// `port` is the expected port after defaults are filled in, with 0 for a scheme that has none.
// `web` tells whether the address counts as http or https.
struct GoodCase {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
    bool web;
};

TEST(UrlTest, PartsOfWellFormedAddresses) {
    const GoodCase cases[] = {
        {"https://Example.ORG:8443/a/b?x=1&y=2", "https", "example.org", 8443, "/a/b", "x=1&y=2", true},
        {"HTTP://127.0.0.1/text", "http", "127.0.0.1", 80, "/text", "", true},
        {"https://play.example.com", "https", "play.example.com", 443, "/", "", true},
        {"http://[::1]:8080/v", "http", "[::1]", 8080, "/v", "", true},
        // Other schemes parse, but are not web addresses.
        {"ftp://files.example.org/x", "ftp", "files.example.org", 21, "/x", "", false},
        {"file:///etc/hostname", "file", "", 0, "/etc/hostname", "", false},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string whyNot;
        const auto url = Url::Parse(c.text, &whyNot);
        // Must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(url.has_value()) << whyNot;
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->IsWeb(), c.web);
    }
}

TEST(UrlTest, MalformedAddressesAreRefusedWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty"},
        {"example.org/page", "no scheme"},
        {"//example.org/page", "no scheme"},
        {"https://exa mple.org/", "space"},
        {"https://example.org/\r\nHost: evil", "control character"},
        {"http://", "malformed"},
        {"https:///path-only", "malformed"},
        {"https://:80/", "no host"},
        {"http://:8080", "no host"},
        {"https://user@:443/x", "no host"},
        {"https://?q=1", "no host"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        std::string whyNot;
        EXPECT_FALSE(Url::Parse(text, &whyNot).has_value());
        EXPECT_NE(whyNot.find(reason), std::string::npos) << whyNot;
    }
}

// A request that starts on https may not be redirected down to http, while one that starts on http
// may move up. The upper-case row shows that the scheme is compared without regard to case.
TEST(UrlTest, AnHttpsRequestIsRedirectedToHttpsOnly) {
    const std::pair<const char*, std::string> cases[] = {
        {"https://example.org/page", "https"},
        {"HTTPS://example.org/page", "https"},
        {"http://example.org/page", "http,https"},
    };
    for (const auto& [url, schemes] : cases) EXPECT_EQ(engine::RedirectSchemesFor(url), schemes) << url;
}

// The result is in lower case and may contain a plus sign. A leading digit, a missing colon or a
// slash before the colon gives an empty string.
TEST(UrlTest, SchemeOfReadsOnlyAWellFormedLeadingScheme) {
    EXPECT_EQ(Url::SchemeOf("HTTPS://x"), "https");
    EXPECT_EQ(Url::SchemeOf("data:text/plain,hi"), "data");
    EXPECT_EQ(Url::SchemeOf("svn+ssh://x"), "svn+ssh");
    EXPECT_EQ(Url::SchemeOf("1http://x"), "");
    EXPECT_EQ(Url::SchemeOf("no-colon"), "");
    EXPECT_EQ(Url::SchemeOf("pa/th:x"), "");
}

}  // namespace
