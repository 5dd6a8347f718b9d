/*
 * Runs web requests beside the frame loop on libcurl's multi interface, so that a send returns
 * without waiting for the reply. SendWebRequest checks the address and the network state, then
 * hands the request to the current World's pump as a curl transfer, a scripted reply or a queued
 * failure. Each Advance moves these on, gathers the ones that ended and, as its last step, passes
 * them to Finish, which sets the outcome and raises completion. The pump shares ownership of a
 * request and its operation while they are under way, so the caller may drop both.
 */
#include "engine/net/web_request.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/net/scripted_web.hpp"
#include "engine/net/url.hpp"
#include "engine/platform/platform.hpp"

namespace engine {
namespace {

// Early in the input step, after the input devices, so a request finishing this frame is seen by
// everything that runs later in it.
constexpr int kPumpOrder = 50;
constexpr int kConnectTimeoutSeconds = 30;
constexpr const char* kWebSchemes = "http,https";

}  // namespace

const char* RedirectSchemesFor(std::string_view url) {
    // An https request never goes on over plain http: its privacy would end at the redirect.
    return Url::SchemeOf(url) == "https" ? "https" : kWebSchemes;
}

namespace {

// Sizes are compared first because std::equal reads as many characters from b as a holds. The
// casts are needed because std::tolower is undefined for negative values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The result is a view into the caller's buffer, so it must be copied if it is to outlive it. Text
// of nothing but white space comes back empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Accepts the token characters of HTTP. A space, colon or line break is not among them, so a name
// cannot end early and turn its remainder into a value or a further header.
bool IsHeaderToken(std::string_view name) {
    if (name.empty()) return false;
    constexpr std::string_view kTokenPunctuation = "!#$%&'*+-.^_`|~";
    return std::all_of(name.begin(), name.end(), [&](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || kTokenPunctuation.find(c) != std::string_view::npos;
    });
}

// The function-local static makes libcurl's global start run once per process, however many pumps
// are built. A failed start is logged that one time and not tried again.
void EnsureCurlInitialised() {
    static const bool initialised = [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) Log::Error(std::string("WebRequest: libcurl did not start: ") + curl_easy_strerror(code));
        return code == CURLE_OK;
    }();
    (void)initialised;
}

// Loopback never goes through a proxy, whatever the environment names; the rest of no_proxy stays.
std::string NoProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            list += ',';
            list += value;
            break;
        }
    }
    return list;
}

// The reason phrase servers commonly send, so scripted replies read like real ones.
std::string StatusLine(long status) {
    std::string line = "HTTP/1.1 " + std::to_string(status);
    switch (status) {
        case 200: return line + " OK";
        case 301: return line + " Moved Permanently";
        case 302: return line + " Found";
        case 400: return line + " Bad Request";
        case 403: return line + " Forbidden";
        case 404: return line + " Not Found";
        case 500: return line + " Internal Server Error";
        case 503: return line + " Service Unavailable";
        default: return line;
    }
}

}  // namespace

std::string_view WebRequestResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators above. The switch has no default, so
    // compilers can warn when a new enumerator lacks a name.
    return "Unknown";
}

// The per-World driver: owns the curl multi handle and every transfer started in that World. It
// lives inside the World's system callback, so it goes when the World goes.
class WebRequestPump {
public:
    static std::shared_ptr<WebRequestPump> ForCurrentWorld();
    static WebRequestPump* Existing();

    explicit WebRequestPump(World& world);
    ~WebRequestPump();
    WebRequestPump(const WebRequestPump&) = delete;
    WebRequestPump& operator=(const WebRequestPump&) = delete;

    World* world() const { return world_; }

    void Start(const std::shared_ptr<WebRequest>& request, const WebRequestAsyncOperationPtr& operation);
    // Answers from ScriptedWeb instead of the network.
    void StartScripted(const std::shared_ptr<WebRequest>& request, const WebRequestAsyncOperationPtr& operation);
    // Completes at the next frame step without touching the network.
    void FailLater(const std::shared_ptr<WebRequest>& request, const WebRequestAsyncOperationPtr& operation,
                   std::string error);
    void Abort(WebRequest& request);
    void Advance();

    // Sets the outcome and raises completion.
    static void Finish(WebRequest& request, WebRequestAsyncOperation* operation, WebRequestResult result,
                       std::string error);

private:
    // State that must outlive one curl transfer. curl keeps raw pointers to this object, to
    // errorText and to the header list, so a Transfer must stay at one address until Release; that
    // is why running_ holds it by unique_ptr.
    struct Transfer {
        std::shared_ptr<WebRequest> request;
        WebRequestAsyncOperationPtr operation;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
    };
    struct Failure {
        std::shared_ptr<WebRequest> request;
        WebRequestAsyncOperationPtr operation;
        std::string error;
    };
    struct Scripted {
        std::shared_ptr<WebRequest> request;
        WebRequestAsyncOperationPtr operation;
        ScriptedReply reply;
        // Advance calls still to go, counting the one that delivers the reply.
        int framesLeft;
    };

    static std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* user);
    static std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* user);
    void Configure(Transfer& transfer);
    void Release(Transfer& transfer);
    // Result and error text for a transfer curl reports as finished.
    static void Classify(Transfer& transfer, CURLcode code, WebRequestResult& result, std::string& error);

    World* world_;
    CURLM* multi_ = nullptr;
    // Keyed by address. The Transfer's shared_ptr keeps the request alive for as long as its entry
    // exists, so a key cannot dangle or be reused by a new request.
    std::unordered_map<WebRequest*, std::unique_ptr<Transfer>> running_;
    std::vector<Failure> failures_;
    std::vector<Scripted> scripted_;

    // Weak on purpose: the owning reference sits in the World's system callback, and a strong one
    // here would keep the pump alive after its World.
    static inline std::weak_ptr<WebRequestPump> current_;
};

// Returns the pump for the current World, building it on first use, or null without a World. The
// pump found may belong to another World, hence the comparison before it is reused.
std::shared_ptr<WebRequestPump> WebRequestPump::ForCurrentWorld() {
    World* world = World::Current();
    if (!world) return nullptr;
    std::shared_ptr<WebRequestPump> pump = current_.lock();
    if (pump && pump->world() == world) return pump;
    pump = std::make_shared<WebRequestPump>(*world);
    // The lambda captures the shared_ptr by value, and this copy is what keeps the pump alive once
    // the callers have let go of theirs.
    world->AddSystem(FramePhase::Input, [pump] { pump->Advance(); }, kPumpOrder);
    current_ = pump;
    return pump;
}

// Lets a caller run the one-time start ahead of the first request; the pump constructor's own call
// then finds it done.
void WebRequest::StartLibrary() { EnsureCurlInitialised(); }

// Unlike ForCurrentWorld this builds nothing, so it suits calls that only concern requests already
// sent. The raw pointer stays usable after the local shared_ptr goes, because the World's callback
// still owns the pump.
WebRequestPump* WebRequestPump::Existing() {
    std::shared_ptr<WebRequestPump> pump = current_.lock();
    return pump && pump->world() == World::Current() ? pump.get() : nullptr;
}

WebRequestPump::WebRequestPump(World& world) : world_(&world) {
    EnsureCurlInitialised();
    multi_ = curl_multi_init();
    // The pump stays usable with a null multi_: Start then queues a failure for its request, and
    // Advance skips the curl part.
    if (!multi_) Log::Error("WebRequest: libcurl could not create its transfer set; requests will fail");
}

WebRequestPump::~WebRequestPump() {
    // The World is going: its listeners may point at torn-down objects, so they are not called.
    auto silence = [](WebRequest& request, WebRequestAsyncOperation* operation) {
        // Listeners are removed before Finish raises completion. The request still ends up done
        // with an error, so code that holds on to it does not see it as in progress.
        if (operation) operation->completed.Clear();
        Finish(request, operation, WebRequestResult::ConnectionError, "Request aborted: the runtime stopped");
    };
    for (auto& [request, transfer] : running_) {
        Release(*transfer);
        transfer->request->download_.Clear();
        silence(*transfer->request, transfer->operation.get());
    }
    running_.clear();
    for (Failure& failure : failures_) silence(*failure.request, failure.operation.get());
    failures_.clear();
    for (Scripted& item : scripted_) silence(*item.request, item.operation.get());
    scripted_.clear();
    // Comes last because Release has to take the easy handles out of this set while it still
    // exists.
    if (multi_) curl_multi_cleanup(multi_);
}

void WebRequestPump::Finish(WebRequest& request, WebRequestAsyncOperation* operation, WebRequestResult result,
                            std::string error) {
    // The first outcome stands: a later call neither changes the result nor raises completion
    // again.
    if (request.done_) return;
    // A transfer that failed half-way may have read some headers; none of them describe a reply.
    if (result != WebRequestResult::Success && result != WebRequestResult::ProtocolError) {
        request.responseHeaders_.clear();
    }
    // Result, error and done flag are set before Complete, so a listener that reads the request
    // from inside the completion sees its final state.
    request.result_ = result;
    request.error_ = std::move(error);
    request.done_ = true;
    if (operation) operation->Complete();
}

// The failure is reported by the next Advance, after SendWebRequest has returned, so the caller
// can still attach a listener to the operation. Abort does not search this queue, so the entry
// keeps the error given here.
void WebRequestPump::FailLater(const std::shared_ptr<WebRequest>& request,
                               const WebRequestAsyncOperationPtr& operation, std::string error) {
    failures_.push_back({request, operation, std::move(error)});
}

std::size_t WebRequestPump::OnBody(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    const std::size_t length = size * count;
    // The block that would pass the cap is dropped whole: with a cap of 100 and 90 bytes held, a
    // block of 20 is refused, while one of 10 fits exactly. libcurl decodes before calling this,
    // so the cap counts decoded bytes. The flag lets Classify tell this stop from other write
    // errors.
    if (request.download_.size() + length > request.maxResponseBytes) {
        request.overSizeCap_ = true;
        return length == 0 ? 1 : 0;  // any count but `length` makes curl stop the transfer
    }
    request.download_.Append(bytes, length);
    return length;
}

// libcurl calls this once per header line, line ending included, which Trim removes. The split is
// at the first colon, so "X: a:b" gives the value "a:b". The blank line that closes the headers
// has no colon and is passed over. Repeated names are kept as separate entries in the order
// received.
std::size_t WebRequestPump::OnHeader(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    const std::size_t length = size * count;
    const std::string_view line = Trim(std::string_view(bytes, length));
    if (line.starts_with("HTTP/")) {
        // A new status line starts a new reply (after a redirect or a 100 Continue).
        request.statusLine_ = std::string(line);
        request.responseHeaders_.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        request.responseHeaders_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                              std::string(Trim(line.substr(colon + 1))));
    }
    return length;
}

// Sets up the easy handle from the request. libcurl copies the strings passed as options, so
// temporaries will do for those, but not the error buffer, the user pointers or the header list.
void WebRequestPump::Configure(Transfer& transfer) {
    WebRequest& request = *transfer.request;
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
    // Advance gets only the easy handle back from curl and finds its Transfer through this
    // pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    // Keeps libcurl from using signals for its timeouts, which could disturb other threads of the
    // process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebSchemes);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectSchemesFor(request.url_));
    // A limit of 0 or less turns following off, and a 302 then ends as Success with status 302.
    // The clamp on the next line matters because libcurl can take a negative maximum as no limit
    // at all.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, request.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(request.redirectLimit, 0)));
    // The first option checks the certificate chain, the second that the certificate was issued
    // for the host being asked; a failure of either reaches Classify as an SSL error.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, NoProxyList().c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every decoding libcurl has
    // Without a positive timeout there is no limit on the whole transfer; the connect and stall
    // limits below still apply.
    if (request.timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(request.timeout));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(kConnectTimeoutSeconds));
    // Together these two end a transfer that stays under 1 byte per second for kStallSeconds.
    // libcurl reports it as a timeout, the same code as for the overall limit.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(WebRequest::kStallSeconds));
    // Stops a reply whose announced length is already over the cap before its body is read. OnBody
    // covers the rest: replies with no announced length and those that grow when decoded.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestPump::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestPump::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request);
    for (const auto& [name, value] : request.requestHeaders_) {
        // "Name;" is how libcurl sends a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer.headers = curl_slist_append(transfer.headers, line.c_str());
    }
    // libcurl does not copy the list, so it stays in the Transfer and Release frees it only after
    // the easy handle.
    if (transfer.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
}

void WebRequestPump::Start(const std::shared_ptr<WebRequest>& request, const WebRequestAsyncOperationPtr& operation) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->operation = operation;
    // With no multi handle there is nothing to run a transfer in, so that case takes the same path
    // as a failed curl_easy_init.
    transfer->easy = multi_ ? curl_easy_init() : nullptr;
    if (!transfer->easy) {
        Log::Error("WebRequest: libcurl could not create a transfer for " + request->url_);
        FailLater(request, operation, "Cannot connect to destination host: libcurl could not start the transfer");
        return;
    }
    Configure(*transfer);
    // Only a transfer that libcurl has accepted goes into running_. A refused one is released here
    // and reported through the failure queue, so its operation still completes.
    if (const CURLMcode code = curl_multi_add_handle(multi_, transfer->easy); code != CURLM_OK) {
        Log::Error("WebRequest: libcurl refused the transfer for " + request->url_ + ": " + curl_multi_strerror(code));
        Release(*transfer);
        FailLater(request, operation, "Cannot connect to destination host: libcurl refused the transfer");
        return;
    }
    // Moving the unique_ptr leaves the Transfer where it is, so the pointers that Configure gave
    // to curl stay valid.
    running_.emplace(request.get(), std::move(transfer));
}

void WebRequestPump::StartScripted(const std::shared_ptr<WebRequest>& request,
                                   const WebRequestAsyncOperationPtr& operation) {
    ScriptedReply reply;
    if (!ScriptedWeb::Answer(request->url_, request->requestHeaders_, reply)) {
        Log::Warning("WebRequest: no scripted reply for " + request->url_);
        FailLater(request, operation, "Cannot connect to destination host: no scripted reply for " + request->url_);
        return;
    }
    // At least one step, so a scripted reply does not arrive inside SendWebRequest. With frames =
    // 3 the request completes in the third Advance after this call.
    const int frames = std::max(reply.frames, 1);
    scripted_.push_back({request, operation, std::move(reply), frames});
}

// The order matters: the handle leaves the multi set before it is destroyed, and the header list
// is freed once no handle refers to it. Cleared pointers make a second call do nothing.
void WebRequestPump::Release(Transfer& transfer) {
    if (transfer.easy) {
        if (multi_) curl_multi_remove_handle(multi_, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headers) {
        curl_slist_free_all(transfer.headers);
        transfer.headers = nullptr;
    }
}

// Ends a scripted or running request at once, so its listeners run inside this call. A request
// found in neither container is left alone; that includes one whose end Advance has already
// collected.
void WebRequestPump::Abort(WebRequest& request) {
    for (auto item = scripted_.begin(); item != scripted_.end(); ++item) {
        if (item->request.get() != &request) continue;
        // The entry is moved out and erased before Finish, since a listener may send or abort
        // requests and so change the vector. The local copy also keeps the request alive until
        // Finish returns.
        Scripted aborted = std::move(*item);
        scripted_.erase(item);
        Finish(*aborted.request, aborted.operation.get(), WebRequestResult::ConnectionError, "Request aborted");
        return;
    }
    auto it = running_.find(&request);
    if (it == running_.end()) return;
    // Taking the Transfer out of the map first leaves running_ consistent if a listener sends or
    // aborts another request from within Finish. The partial body is dropped before that listener
    // can read it.
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    running_.erase(it);
    Release(*transfer);
    transfer->request->download_.Clear();
    Finish(*transfer->request, transfer->operation.get(), WebRequestResult::ConnectionError, "Request aborted");
}

// Needs the easy handle for the status code, so it has to run before Release.
void WebRequestPump::Classify(Transfer& transfer, CURLcode code, WebRequestResult& result, std::string& error) {
    WebRequest& request = *transfer.request;
    long status = 0;
    // Stays 0 when no reply came, as after a failed host lookup.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    request.responseCode_ = status;
    // curl's buffer describes this very failure when it is filled; otherwise the general text for
    // the code stands in.
    const std::string detail = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(code);
    auto fail = [&](WebRequestResult kind, std::string text) {
        result = kind;
        error = std::move(text) + ": " + detail;
    };
    switch (code) {
        case CURLE_OK:
            // libcurl counts a 404 as a transfer that went well, so HTTP errors are told apart
            // here by status. The error is the server's status line, or "HTTP error 404" if none
            // was recorded.
            if (status >= 400) {
                result = WebRequestResult::ProtocolError;
                error = request.statusLine_.empty() ? "HTTP error " + std::to_string(status) : request.statusLine_;
            } else {
                result = WebRequestResult::Success;
            }
            return;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // The cap is hit in two ways: libcurl refuses the size itself, or OnBody stops the
            // write and sets overSizeCap_. A write error without that flag has another cause and
            // keeps curl's own detail.
            if (code == CURLE_FILESIZE_EXCEEDED || request.overSizeCap_) {
                result = WebRequestResult::DataProcessingError;
                error = "Reply larger than the size cap of " + std::to_string(request.maxResponseBytes) + " bytes";
                Log::Error("WebRequest: " + request.url_ + ": " + error);
            } else {
                fail(WebRequestResult::DataProcessingError, "Could not store the reply");
            }
            return;
        case CURLE_BAD_CONTENT_ENCODING:
            fail(WebRequestResult::DataProcessingError, "Could not decode the reply");
            return;
        case CURLE_OPERATION_TIMEDOUT:
            fail(WebRequestResult::ConnectionError, "Request timeout");
            Log::Error("WebRequest: " + request.url_ + ": " + error);
            return;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            fail(WebRequestResult::ConnectionError, "Cannot resolve destination host");
            return;
        case CURLE_COULDNT_CONNECT:
            fail(WebRequestResult::ConnectionError, "Cannot connect to destination host");
            return;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            fail(WebRequestResult::ConnectionError, "Unable to complete SSL connection");
            return;
        case CURLE_UNSUPPORTED_PROTOCOL:
            // SendWebRequest has already refused other schemes in the original address, so this
            // mostly concerns a redirect target: an https request sent on to http gets the first
            // text.
            fail(WebRequestResult::ConnectionError, std::string(RedirectSchemesFor(request.url_)) == "https"
                                                        ? "Refused scheme (an https request follows https only)"
                                                        : "Refused scheme (only http and https are fetched)");
            Log::Error("WebRequest: " + request.url_ + ": " + error);
            return;
        case CURLE_TOO_MANY_REDIRECTS:
            fail(WebRequestResult::ConnectionError, "Redirect limit exceeded");
            return;
        default:
            fail(WebRequestResult::ConnectionError, "Network error");
            return;
    }
}

// One frame step. Ended requests are first collected in done, and listeners run only after the
// containers have been walked, so whatever they send or abort cannot upset a loop over failures_,
// scripted_ or running_. Requests sent by a listener wait for the next step.
void WebRequestPump::Advance() {
    struct Done {
        std::shared_ptr<WebRequest> request;
        WebRequestAsyncOperationPtr operation;
        WebRequestResult result;
        std::string error;
    };
    std::vector<Done> done;
    for (Failure& failure : failures_) {
        done.push_back({failure.request, failure.operation, WebRequestResult::ConnectionError, failure.error});
    }
    failures_.clear();

    // The index moves on only when an entry stays: erase shifts the next entry into slot i. With
    // framesLeft at 2, this step leaves 1 and waits, and the next reaches 0 and delivers.
    for (std::size_t i = 0; i < scripted_.size();) {
        Scripted& item = scripted_[i];
        if (--item.framesLeft > 0) {
            ++i;
            continue;
        }
        WebRequest& request = *item.request;
        const ScriptedReply& reply = item.reply;
        WebRequestResult result = WebRequestResult::Success;
        std::string error;
        // Only these two values mean a scripted failure. The default, InProgress, falls through to
        // a normal answer.
        if (reply.failure == WebRequestResult::ConnectionError || reply.failure == WebRequestResult::DataProcessingError) {
            result = reply.failure;
            error = reply.error.empty() ? "Scripted failure" : reply.error;
        } else if (reply.body.size() > request.maxResponseBytes) {
            result = WebRequestResult::DataProcessingError;
            error = "Reply larger than the size cap of " + std::to_string(request.maxResponseBytes) + " bytes";
            Log::Error("WebRequest: " + request.url_ + ": " + error);
            // The status is kept, but body, headers and status line are not, since the reply as a
            // whole is rejected.
            request.responseCode_ = reply.status;
        } else {
            request.responseCode_ = reply.status;
            request.statusLine_ = StatusLine(reply.status);
            request.responseHeaders_ = reply.headers;
            request.download_.Append(reply.body.data(), reply.body.size());
            if (reply.status >= 400) {
                result = WebRequestResult::ProtocolError;
                error = request.statusLine_;
            }
        }
        done.push_back({item.request, item.operation, result, std::move(error)});
        // This ends the life of the references item, request and reply, so the entry for done is
        // built from them first.
        scripted_.erase(scripted_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (multi_ && !running_.empty()) {
        int stillRunning = 0;
        // Does the work that is possible now and returns without waiting for the network. An error
        // is logged, and finished transfers are still collected below.
        if (const CURLMcode code = curl_multi_perform(multi_, &stillRunning); code != CURLM_OK) {
            Log::Error(std::string("WebRequest: libcurl transfer step failed: ") + curl_multi_strerror(code));
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* finished = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &finished);
            if (!finished) continue;
            const CURLcode code = message->data.result;  // read before the handle goes
            auto it = running_.find(finished->request.get());
            if (it == running_.end()) continue;
            // The Transfer leaves the map but lives to the end of this pass, so Classify can still
            // query its handle and done can copy its pointers after Release.
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            running_.erase(it);
            WebRequestResult result = WebRequestResult::InProgress;
            std::string error;
            Classify(*transfer, code, result, error);
            // A ProtocolError keeps its body, since servers often explain an error there; a
            // transfer that broke off has only a fragment, which is dropped.
            if (result != WebRequestResult::Success && result != WebRequestResult::ProtocolError) {
                transfer->request->download_.Clear();
            }
            Release(*transfer);
            done.push_back({transfer->request, transfer->operation, result, std::move(error)});
        }
        for (auto& [request, transfer] : running_) {
            // libcurl reports -1 while the length is unknown, which downloadProgress turns into 0.
            curl_off_t length = -1;
            curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            request->announcedLength_ = length;
            if (transfer->operation) transfer->operation->SetProgress(request->downloadProgress());
        }
    }
    // Listeners run last: they may send new requests or abort others.
    for (Done& item : done) Finish(*item.request, item.operation.get(), item.result, std::move(item.error));
}

// ---------------------------------------------------------------------------------------------

WebRequestAsyncOperation::WebRequestAsyncOperation(std::string id, std::shared_ptr<WebRequest> request)
    : AsyncOperation(std::move(id)), request_(std::move(request)) {}

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

WebRequest::~WebRequest() = default;

// Ownership by shared_ptr from the start is required, because SendWebRequest calls
// shared_from_this.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET"));
}

// Refuses bad input with a logged error and leaves the stored headers as they were. Setting a name
// again, in any letter case, replaces the value but keeps the first spelling and position.
void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (sent_) {
        Log::Error("WebRequest: header '" + std::string(name) + "' set after the request was sent; ignored");
        return;
    }
    if (!IsHeaderToken(name)) {
        Log::Error("WebRequest: '" + std::string(name) + "' is not a valid header name; ignored");
        return;
    }
    // A line break in the value would end the header and let the remainder pass as another one.
    // The test sees the value before trimming, so a trailing newline is refused, not removed.
    if (value.find_first_of("\r\n") != std::string_view::npos) {
        Log::Error("WebRequest: the value of header '" + std::string(name) + "' holds a line break; ignored");
        return;
    }
    // Tab is the only control byte a header value may hold.
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            Log::Error("WebRequest: the value of header '" + std::string(name) + "' holds a control character; ignored");
            return;
        }
    }
    const std::string trimmed(Trim(value));
    for (auto& [existing, existingValue] : requestHeaders_) {
        if (EqualsIgnoreCase(existing, name)) {
            existingValue = trimmed;
            return;
        }
    }
    requestHeaders_.emplace_back(std::string(name), trimmed);
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [existing, value] : requestHeaders_) {
        if (EqualsIgnoreCase(existing, name)) return value;
    }
    return {};
}

// Returns the first match only: of two Set-Cookie headers the second is not seen. Empty means
// either absent or sent without a value.
std::string WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [existing, value] : responseHeaders_) {
        if (EqualsIgnoreCase(existing, name)) return value;
    }
    return {};
}

float WebRequest::downloadProgress() const {
    if (done_) return 1.f;
    if (announcedLength_ <= 0) return 0.f;
    // The announced length counts bytes on the wire, while the body held is already decoded, so
    // the ratio can pass 1: 4000 bytes held of 1000 announced gives 0.99. The ceiling keeps 1 for
    // requests that are done.
    return std::min(0.99f, static_cast<float>(download_.size()) / static_cast<float>(announcedLength_));
}

WebRequestAsyncOperationPtr WebRequest::SendWebRequest() {
    if (sent_) {
        Log::Error("WebRequest: " + url_ + " was already sent; a request is sent once");
        if (auto existing = operation_.lock()) return existing;
        // The caller dropped the first operation; hand back a done one that reads the same outcome.
        auto copy = std::make_shared<WebRequestAsyncOperation>("web:" + method_ + " " + url_, shared_from_this());
        if (done_) copy->Complete();
        return copy;
    }
    // Set before the checks below, so a refused address also uses up the one send, and headers can
    // no longer change from here on.
    sent_ = true;
    auto operation = std::make_shared<WebRequestAsyncOperation>("web:" + method_ + " " + url_, shared_from_this());
    // The operation holds the request by shared_ptr, so the request refers back weakly; two strong
    // references would keep both alive for good.
    operation_ = operation;

    std::shared_ptr<WebRequestPump> pump = WebRequestPump::ForCurrentWorld();
    if (!pump) {
        // Without a World no frame step would ever finish it, so it fails here and now.
        Log::Error("WebRequest: " + url_ + " sent with no runtime running; it fails");
        WebRequestPump::Finish(*this, operation.get(), WebRequestResult::ConnectionError,
                               "Cannot connect to destination host: no runtime running");
        return operation;
    }
    // An Abort made before the send is reported here as a failure at the next step, so the
    // operation still completes. The pump was fetched first because these early failures go
    // through its queue.
    if (abortRequested_) {
        pump->FailLater(shared_from_this(), operation, "Request aborted");
        return operation;
    }
    std::string whyNot;
    const std::optional<Url> parsed = Url::Parse(url_, &whyNot);
    if (!parsed || !parsed->IsWeb()) {
        if (parsed) whyNot = "scheme '" + parsed->scheme() + "' is refused (only http and https are fetched)";
        Log::Error("WebRequest: refused address '" + url_ + "': " + whyNot);
        pump->FailLater(shared_from_this(), operation, "Refused address: " + whyNot);
        return operation;
    }
    // Tested ahead of the script, so scripted requests also fail while the platform reports no
    // network, and they are not logged in requests().
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        pump->FailLater(shared_from_this(), operation, "no network");
        return operation;
    }
    if (ScriptedWeb::enabled()) {
        pump->StartScripted(shared_from_this(), operation);
    } else {
        pump->Start(shared_from_this(), operation);
    }
    return operation;
}

// Has no effect once the request is done. Before the send it only leaves a mark for
// SendWebRequest; after it, the current World's pump ends the request, and without such a pump
// nothing happens.
void WebRequest::Abort() {
    if (done_) return;
    if (!sent_) {
        abortRequested_ = true;
        return;
    }
    if (WebRequestPump* pump = WebRequestPump::Existing()) pump->Abort(*this);
}

}  // namespace engine
