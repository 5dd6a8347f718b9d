#pragma once
// ScriptedWeb: the stand-in for the network, for tests of code that makes web requests (version
// checks, text downloads) without a server. While enabled, every request that passes WebRequest's
// own checks (address, reachability) is answered from a script instead of going on the wire, after
// the given number of frame steps; the usual rules then apply (status 400 and above is a
// ProtocolError, a body over the request's size cap is a DataProcessingError).
//
//   ScriptedWeb::Enable();
//   ScriptedWeb::Reply("https://store.example/details?id=*", {.body = page});  // '*' at the end: prefix
//   ScriptedWeb::Reply("https://cdn.example/russian.json", {.status = 404});
//   ... run frames ...
//   EXPECT_EQ(ScriptedWeb::requests()[0].Header("User-Agent"), agent);
//
// An address with no scripted reply fails with ConnectionError ("Cannot connect to destination
// host: no scripted reply for ...") and a logged warning. An exact address wins over a prefix; of
// two prefixes the longer wins. State is process-wide; Reset() clears it and disables the script.
// Main thread only.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/web_request.hpp"

namespace engine {

struct ScriptedReply {
    long status = 200;  // HTTP status code
    std::string body{};
    std::vector<std::pair<std::string, std::string>> headers{};  // response headers
    int frames = 1;                                            // frame steps until done (at least 1)
    // ConnectionError or DataProcessingError to fail on the way instead of answering, with `error`.
    WebRequestResult failure = WebRequestResult::InProgress;
    std::string error{};
};

struct ScriptedRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // The value of a request header (case-insensitive name), or empty.
    std::string Header(std::string_view name) const;
};

class ScriptedWeb {
public:
    static void Enable();
    static void Disable();
    static bool enabled();
    static void Reply(std::string urlOrPrefix, ScriptedReply reply);
    // Requests answered (or turned down for lack of a reply) since Enable or Reset, in order.
    static const std::vector<ScriptedRequest>& requests();
    static void Reset();

    // --- owner side (WebRequest): the reply for `url`, or false when there is none; records it ---
    static bool Answer(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                       ScriptedReply& reply);
};

}  // namespace engine
