#pragma once
// WebRequest: an HTTP or HTTPS GET that runs over several frames, in the engine's style.
//
//   Routine LoadPage() {
//       auto request = WebRequest::Get("https://example.org/page");
//       request->SetRequestHeader("User-Agent", "StarPort");
//       co_yield request->SendWebRequest();             // goes on once the request is done
//       if (request->result() != WebRequestResult::Success) {
//           Log::Warning("page failed: " + request->error());
//           co_return;
//       }
//       Use(request->downloadHandler().text());
//   }
//
// The transfers run in libcurl's multi interface, advanced once per frame in the frame loop's input
// step (no threads of ours, no locks). The module plugs itself into the current World the first
// time a request is sent, so nothing needs wiring in main. Completion (isDone, the operation's
// `completed` event, a yielding routine going on) always happens in that frame step, never inside
// SendWebRequest, so listeners added right after sending are always called.
//
// What is fetched: only absolute http:// and https:// addresses, also after redirects. Any other
// scheme (file:, ftp:, data:, gopher:...), an address without a scheme or host, or one with spaces
// is refused: a logged error and a request that fails with ConnectionError. TLS certificates and
// host names are always verified against the system's certificate store; there is no switch to
// turn that off.
//
// Limits, all in real (wall-clock) seconds and bytes, since the network does not follow game time:
// `timeout` bounds the whole request (0: no overall bound); a connection that delivers nothing for
// kStallSeconds fails in any case; a body longer than `maxResponseBytes` (after decompression) fails
// with DataProcessingError as soon as it passes the cap, or at once when the server announces a
// longer one. Timeouts and the size cap log an error naming the address.
//
// Reachability: while Application::internetReachability() reads NotReachable, a request is not
// tried at all; it fails with ConnectionError and the error text "no network" (in the next frame
// step, as every completion).
//
// Results: Success for a reply with status below 400; ProtocolError for 400 and above
// (responseCode() holds it, error() the status line such as "HTTP/1.1 404 Not Found", and the body
// is kept); ConnectionError for no network, a refused address, name resolution, connection, TLS,
// timeout and abort failures; DataProcessingError for the size cap and undecodable compressed
// bodies. Abort() ends a running request at once with ConnectionError "Request aborted". A request
// still running when its World ends is aborted without calling its listeners.
//
// Tests of code that makes requests can answer them without a server: see scripted_web.hpp.
//
// Settings (timeout, maxResponseBytes, redirectLimit, headers) are read when the request is sent;
// later changes are ignored. A request is sent once; a second SendWebRequest logs an error and hands
// back the same operation. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/async_operation.hpp"
#include "engine/net/download_handler.hpp"

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// The member's name ("ProtocolError").
std::string_view WebRequestResultName(WebRequestResult result);

class WebRequest;
class WebRequestPump;

// What SendWebRequest hands back: yield it from a routine, or listen to `completed`.
class WebRequestAsyncOperation final : public AsyncOperation {
public:
    WebRequestAsyncOperation(std::string id, std::shared_ptr<WebRequest> request);
    WebRequest& webRequest() const { return *request_; }

private:
    std::shared_ptr<WebRequest> request_;
};

using WebRequestAsyncOperationPtr = std::shared_ptr<WebRequestAsyncOperation>;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static constexpr int kDefaultTimeoutSeconds = 60;
    static constexpr std::size_t kDefaultMaxResponseBytes = 8u * 1024u * 1024u;
    static constexpr int kStallSeconds = 30;
    static constexpr int kDefaultRedirectLimit = 32;

    static std::shared_ptr<WebRequest> Get(std::string url);
    // Starts the transfer library (and its TLS) now, once per process, so that the first request
    // does not pay for it inside a frame. Requests start it themselves when this was not called.
    static void StartLibrary();

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // --- settings, read when sent ---
    int timeout = kDefaultTimeoutSeconds;                  // seconds for the whole request; 0: none
    std::size_t maxResponseBytes = kDefaultMaxResponseBytes;  // body cap in bytes
    int redirectLimit = kDefaultRedirectLimit;             // 0: redirects are not followed

    // Adds or replaces (names compare case-insensitively) a header sent with the request. A name
    // that is not an HTTP token, or a value holding a line break, is refused with a logged error.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // The value set for `name`, or empty.
    std::string GetRequestHeader(std::string_view name) const;

    // Starts the transfer; see the file comment for when it completes.
    WebRequestAsyncOperationPtr SendWebRequest();
    // Ends a running request at once (ConnectionError, "Request aborted"); an unsent request then
    // fails when sent; a finished one is left as it is.
    void Abort();

    // --- outcome ---
    bool isSent() const { return sent_; }
    bool isDone() const { return done_; }
    WebRequestResult result() const { return result_; }
    long responseCode() const { return responseCode_; }  // 0 until a status line arrived
    const std::string& error() const { return error_; }  // empty on success
    const DownloadHandler& downloadHandler() const { return download_; }
    // A header of the final reply (names compare case-insensitively), or empty.
    std::string GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return responseHeaders_; }
    std::size_t downloadedBytes() const { return download_.size(); }
    // 0..1 of the announced length while running (0 when none was announced), 1 once done.
    float downloadProgress() const;

private:
    friend class WebRequestPump;
    WebRequest(std::string url, std::string method);

    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    std::string statusLine_;
    std::weak_ptr<WebRequestAsyncOperation> operation_;
    DownloadHandler download_;
    long long announcedLength_ = -1;
    bool sent_ = false;
    bool done_ = false;
    bool abortRequested_ = false;
    bool overSizeCap_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
};

// The schemes a request to `url` may be redirected to: https only from an https address, http or
// https from an http one.
const char* RedirectSchemesFor(std::string_view url);

}  // namespace engine
