// Web requests against servers on 127.0.0.1 that the tests start: outcomes, limits, refused
// addresses, reachability, abort, routines and certificate checks. Waits are bounded in real time
// (the network does not follow the fixed frame step).
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/platform.hpp"
#include "engine/routine/routine.hpp"
#include "engine/testing/harness.hpp"
#include "tests/engine/net/loopback_server.hpp"
#include "tests/engine/net/tls_test_server.hpp"
#include "tests/support/case_name.hpp"

using namespace engine;
using nettest::LoopbackServer;

namespace {

// Frames until the request is done, at most `seconds` of real time.
bool StepUntilDone(engine::testing::Harness& h, const AsyncOperation& operation, double seconds = 10.0) {
    // A steady clock limits the wait, so a change of the system time cannot stretch or cut it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!operation.isDone() && std::chrono::steady_clock::now() < end) {
        h.Step();
        // The short sleep leaves time for the server thread and the transfer; without it the loop
        // would race through frames while nothing arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return operation.isDone();
}

// Members are destroyed in reverse order, so the harness ends first, together with any request
// still running, and the server is stopped after it. Swapping the two declarations would take the
// server away under a live request.
class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listening()) << "no loopback socket";
        h.Start("NetTest");
    }
    // Sends and waits; the request is done afterwards (or the test has failed).
    std::shared_ptr<WebRequest> Fetch(const std::string& url, std::size_t cap = WebRequest::kDefaultMaxResponseBytes,
                                      int timeout = WebRequest::kDefaultTimeoutSeconds) {
        auto request = WebRequest::Get(url);
        request->maxResponseBytes = cap;
        request->timeout = timeout;
        auto operation = request->SendWebRequest();
        // An EXPECT, because ASSERT macros return without a value and cannot be used in a function
        // that returns one. Callers still get the request and can check its state.
        EXPECT_TRUE(StepUntilDone(h, *operation)) << url << " did not finish";
        return request;
    }

    LoopbackServer server;
    engine::testing::Harness h;
};

// One row of the outcome table: the server path to fetch and what the finished request must
// report.
struct OutcomeCase {
    const char* path;
    WebRequestResult result;
    long code;
    const char* text;   // expected body text
    const char* error;  // fragment of the error text, "" for none
};

// GoogleTest finds this by argument lookup and prints the path for a failing case in place of the
// raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.path; }

class WebRequestOutcomeTest : public WebRequestTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Results are compared by name so that a failure prints words instead of enum numbers. An empty
// `error` asks for an exactly empty text, any other value for a fragment.
TEST_P(WebRequestOutcomeTest, ResultCodeBodyAndError) {
    const OutcomeCase& c = GetParam();
    auto request = Fetch(server.Url(c.path));
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(WebRequestResultName(request->result()), WebRequestResultName(c.result));
    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->downloadHandler().text(), c.text);
    if (*c.error) {
        EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
    } else {
        EXPECT_EQ(request->error(), "");
    }
}

// The name generator skips the leading slash of the path. In the rows, "/to-text" expects the code
// of the page it ends on, 200, while "/to-file" keeps the 302 of the redirect that was not
// followed.
INSTANTIATE_TEST_SUITE_P(
    Replies, WebRequestOutcomeTest,
    ::testing::Values(OutcomeCase{"/text", WebRequestResult::Success, 200, "hello, world", ""},
                      // An HTTP error is a protocol error that keeps its body, unlike a transport error.
                      OutcomeCase{"/missing", WebRequestResult::ProtocolError, 404, "no such page",
                                  "HTTP/1.1 404 Not Found"},
                      OutcomeCase{"/to-text", WebRequestResult::Success, 200, "hello, world", ""},
                      // A redirect may not leave http/https: the local file is never read.
                      OutcomeCase{"/to-file", WebRequestResult::ConnectionError, 302, "", "Refused scheme"},
                      OutcomeCase{"/bom", WebRequestResult::Success, 200, "hi", ""}),
    [](const auto& info) { return testnames::Sanitised(info.param.path + 1); });

// The body is three marker bytes plus "hi", five in all, so index 0 holds 0xEF and index 4 the
// "i". The "/bom" row of the outcome table expects just "hi" from text().
TEST_F(WebRequestTest, BytesKeepTheByteOrderMarkThatTextDrops) {
    auto request = Fetch(server.Url("/bom"));
    const auto data = request->downloadHandler().data();
    ASSERT_EQ(data.size(), 5u);
    EXPECT_EQ(data[0], 0xEF);
    EXPECT_EQ(data[4], 'i');
    EXPECT_EQ(request->downloadProgress(), 1.f);
}

// No reply ever arrived, so the code stays 0, unlike the refused redirect above, which had
// received its 302.
TEST_F(WebRequestTest, RefusedConnectionIsAConnectionErrorWithoutCode) {
    auto request = Fetch("http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/text");
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error().find("Cannot connect to destination host"), std::string::npos) << request->error();
}

// The echo path returns the request head as the body, so the checks below look at what was really
// sent and not at what the request object stored.
TEST_F(WebRequestTest, CustomHeadersAreSentAndLineBreaksRefused) {
    auto request = WebRequest::Get(server.Url("/echo"));
    const std::string agent = "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 Firefox/2.0.0.6";
    request->SetRequestHeader("User-Agent", "first");
    request->SetRequestHeader("user-agent", agent);  // replaces the value, whatever the case
    // Sent as it stands, this value would start a header line of its own. The whole header is
    // dropped rather than cut at the break, as the search for "Evil" below confirms for the second
    // half.
    request->SetRequestHeader("X-Injected", "a\r\nEvil: 1");
    request->SetRequestHeader("Bad Name", "x");
    // Control bytes other than tab never reach the wire; a tab inside a value does.
    for (const char* bad : {"a\x01b", "a\x0b" "b", "a\x7f" "b", "a\x1f" "b"}) request->SetRequestHeader("X-Control", bad);
    request->SetRequestHeader("X-Tab", "left\tright");
    // Both messages are expected before the request is sent, so SetRequestHeader itself does the
    // refusing.
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "line break"));
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "not a valid header name"));
    auto operation = request->SendWebRequest();
    ASSERT_TRUE(StepUntilDone(h, *operation));
    const std::string echoed = request->downloadHandler().text();
    // Matching with the line breaks on both sides proves that the complete line is right. It also
    // shows that the name keeps its first spelling although the value was replaced through
    // "user-agent".
    EXPECT_NE(echoed.find("\r\nUser-Agent: " + agent + "\r\n"), std::string::npos) << echoed;
    EXPECT_EQ(echoed.find("first"), std::string::npos) << echoed;
    EXPECT_EQ(echoed.find("Evil"), std::string::npos) << echoed;
    EXPECT_EQ(echoed.find("X-Control"), std::string::npos) << echoed;
    EXPECT_NE(echoed.find("\r\nX-Tab: left\tright\r\n"), std::string::npos) << echoed;
    int controlRefusals = 0;
    // The comparison adds 1 for a matching message and 0 for any other, so the sum is the number
    // of refusals.
    for (const LogMessage& m : h.logs()) controlRefusals += m.text.find("'X-Control' holds a control character") != std::string::npos;
    EXPECT_EQ(controlRefusals, 4) << "one per refused value";
    EXPECT_FALSE(h.HasLog(LogLevel::Error, "'X-Tab'"));
    // The server sends "Content-Type"; the lookup in lower case must still find it.
    EXPECT_EQ(request->GetResponseHeader("content-type"), "text/plain");
}

// The request's own limit of 1 second has to end this, well before the 10 seconds that
// StepUntilDone allows. The path in the log shows that the message names the address.
TEST_F(WebRequestTest, StalledReplyTimesOutWithALoggedError) {
    auto request = Fetch(server.Url("/stall"), WebRequest::kDefaultMaxResponseBytes, 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request->error().find("Request timeout"), std::string::npos) << request->error();
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "/stall"));
}

// A path, the size limit for its body and the expected result. The cap also appears in the error
// text, so the test builds the expected fragment from it.
struct CapCase {
    const char* path;
    std::size_t cap;
    WebRequestResult result;
};

void PrintTo(const CapCase& c, std::ostream* out) { *out << c.path << " capped at " << c.cap << " bytes"; }

class WebRequestSizeCapTest : public WebRequestTest, public ::testing::WithParamInterface<CapCase> {};

// On success the body must be complete. On failure nothing partial may remain: no body, no
// response headers, and an error that states the cap in bytes.
TEST_P(WebRequestSizeCapTest, BodyBeyondTheCapFails) {
    const CapCase& c = GetParam();
    auto request = Fetch(server.Url(c.path), c.cap);
    EXPECT_EQ(WebRequestResultName(request->result()), WebRequestResultName(c.result));
    if (c.result == WebRequestResult::Success) {
        EXPECT_EQ(request->downloadHandler().text(), "hello, world");
    } else {
        EXPECT_NE(request->error().find("size cap of " + std::to_string(c.cap) + " bytes"), std::string::npos)
            << request->error();
        EXPECT_TRUE(request->downloadHandler().empty());
        EXPECT_TRUE(h.HasLog(LogLevel::Error, "size cap"));
        // The headers arrived before the body overran the cap; a failed request shows none of them.
        EXPECT_EQ(request->GetResponseHeader("content-type"), "");
    }
}

// "hello, world" is 12 bytes, so a cap of 12 passes and 11 fails. "/endless" announces no length,
// so its overrun shows only while bytes are counted. "/huge" announces too much and then sends
// nothing, so it must fail on the announced length; waiting for data would end in a timeout with a
// different result.
INSTANTIATE_TEST_SUITE_P(
    Limits, WebRequestSizeCapTest,
    ::testing::Values(CapCase{"/text", 12, WebRequestResult::Success},  // exactly the cap
                      CapCase{"/text", 11, WebRequestResult::DataProcessingError},
                      CapCase{"/endless", 64 * 1024, WebRequestResult::DataProcessingError},
                      CapCase{"/huge", WebRequest::kDefaultMaxResponseBytes, WebRequestResult::DataProcessingError}),
    [](const auto& info) {
        // GoogleTest needs unique names, and "/text" appears twice, so the cap is added to the
        // path.
        return testnames::Sanitised(info.param.path + 1) + "_Cap" + std::to_string(info.param.cap);
    });

// Several of the addresses carry the port of the running server, so a check that let one through
// could show up in the connection count at the end.
TEST_F(WebRequestTest, RefusedAddressesFailWithoutTouchingTheNetwork) {
    const std::string port = std::to_string(server.port());
    const std::vector<std::string> addresses = {
        "file:///etc/hostname",           "ftp://127.0.0.1:" + port + "/x", "gopher://127.0.0.1:" + port + "/",
        "data:text/plain,hi",             "127.0.0.1:" + port + "/text",    "http://",
        "http://127.0.0.1:" + port + "/a b", "",
    };
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        // Cleared for each address, or the message of an earlier row would satisfy the log check
        // of a later one.
        h.ClearLogs();
        auto request = WebRequest::Get(address);
        auto operation = request->SendWebRequest();
        int heard = 0;
        // Completion comes in the next frame step, so a listener added now still hears it.
        operation->completed += Delegate<void(AsyncOperation&)>::Lambda([&](AsyncOperation&) { ++heard; });
        // Even an address that is refused outright does not complete inside SendWebRequest, so
        // callers get the same order of events as with a real transfer.
        EXPECT_FALSE(operation->isDone());
        h.Step();
        EXPECT_TRUE(operation->isDone());
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_NE(request->error().find("Refused address"), std::string::npos) << request->error();
        EXPECT_TRUE(h.HasLog(LogLevel::Error, "refused address"));
    }
    // Checked once after the loop, so it covers every address together.
    EXPECT_EQ(server.connections(), 0);
}

// Reachability is looked at before any connection is opened: the server is up and would have
// answered, yet its count stays at 0 and one step is enough to finish.
TEST_F(WebRequestTest, NoNetworkFailsAtOnceWithoutConnecting) {
    Application::SetInternetReachabilityForTests(NetworkReachability::NotReachable);
    auto request = WebRequest::Get(server.Url("/text"));
    auto operation = request->SendWebRequest();
    h.Step();
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "no network");
    EXPECT_EQ(server.connections(), 0);

    // Carrier data is a network: requests go out again.
    Application::SetInternetReachabilityForTests(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Fetch(server.Url("/text"))->result(), WebRequestResult::Success);
    // Undoes the override, which would otherwise outlast this test.
    Application::ResetForTests();
}

// The stall path keeps the connection open without an answer, so the request is certain to be
// running when Abort is called. Completion and the listener call then come without another step.
TEST_F(WebRequestTest, AbortEndsARunningRequestAtOnce) {
    auto request = WebRequest::Get(server.Url("/stall"));
    auto operation = request->SendWebRequest();
    int heard = 0;
    operation->completed += Delegate<void(AsyncOperation&)>::Lambda([&](AsyncOperation&) { ++heard; });
    h.Step(3);
    ASSERT_FALSE(operation->isDone());
    request->Abort();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    h.Step(2);
    request->Abort();  // a finished request stays as it is
    // The extra steps and the second Abort must not report completion again.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(request->error(), "Request aborted");
}

// An abort before sending is remembered: the later send still returns an operation that completes,
// but with an error and without a connection. A second send of a live request logs an error and
// hands back the first operation.
TEST_F(WebRequestTest, AbortBeforeSendingAndSendingTwice) {
    auto aborted = WebRequest::Get(server.Url("/text"));
    aborted->Abort();
    auto first = aborted->SendWebRequest();
    ASSERT_TRUE(StepUntilDone(h, *first));
    EXPECT_EQ(aborted->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(server.connections(), 0);

    auto twice = WebRequest::Get(server.Url("/text"));
    auto operation = twice->SendWebRequest();
    EXPECT_EQ(twice->SendWebRequest(), operation);
    EXPECT_TRUE(h.HasLog(LogLevel::Error, "already sent"));
    ASSERT_TRUE(StepUntilDone(h, *operation));
    EXPECT_EQ(twice->result(), WebRequestResult::Success);
    // The aborted request added nothing and the doubled send connected once, which makes one in
    // total.
    EXPECT_EQ(server.connections(), 1);
}

// --- a routine waiting on a request ---

struct PageReader : Component {
    // The starting values cannot be mistaken for a finished read: the result is still in progress
    // and -1 is not a frame that could have been recorded.
    std::string text;
    WebRequestResult result = WebRequestResult::InProgress;
    int resumedFrame = -1;
};

// Both parameters are taken by value, so the coroutine keeps its own handle and its own share of
// the operation while it is suspended. References could dangle by the time it resumes.
Routine ReadPage(Ref<PageReader> reader, WebRequestAsyncOperationPtr operation) {
    co_yield operation;
    // The component may have been destroyed during the wait, so the handle is tested before it is
    // used.
    if (!reader) co_return;
    reader->resumedFrame = Time::frameCount();
    reader->result = operation->webRequest().result();
    reader->text = operation->webRequest().downloadHandler().text();
}

// The listener and the routine both note the frame number, and the two must agree: a routine that
// waits on a request may not lag a frame behind its completion.
TEST_F(WebRequestTest, RoutineYieldingTheRequestResumesInTheFrameItIsDone) {
    auto& reader = GameObject::Create("Reader").AddComponent<PageReader>();
    auto request = WebRequest::Get(server.Url("/text"));
    auto operation = request->SendWebRequest();
    int doneFrame = -1;
    operation->completed += Delegate<void(AsyncOperation&)>::Lambda([&](AsyncOperation&) { doneFrame = Time::frameCount(); });
    reader.StartRoutine(ReadPage(Ref<PageReader>(&reader), operation));

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!operation->isDone() && std::chrono::steady_clock::now() < end) {
        // Tested before each step, while the operation is known to be unfinished, so an early
        // resume is caught in the frame where it happens.
        EXPECT_EQ(reader.resumedFrame, -1) << "resumed before the request was done";
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop also ends when its ten seconds run out, so this separates a timeout from a wrong
    // frame.
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(reader.resumedFrame, doneFrame);
    EXPECT_EQ(reader.result, WebRequestResult::Success);
    EXPECT_EQ(reader.text, "hello, world");
}

// A plain TEST without the fixture, because the harness has to be destroyed in the middle of the
// test while the server lives on.
TEST(WebRequestWorldTest, RequestStillRunningWhenTheWorldEndsIsAbortedQuietly) {
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    // Declared outside the block so that the request outlives the harness and can be examined
    // afterwards.
    std::shared_ptr<WebRequest> request;
    int heard = 0;
    {
        engine::testing::Harness h;
        h.Start("NetTest");
        request = WebRequest::Get(server.Url("/stall"));
        auto operation = request->SendWebRequest();
        operation->completed += Delegate<void(AsyncOperation&)>::Lambda([&](AsyncOperation&) { ++heard; });
        h.Step(2);
        // Without a request in flight at this point the end of the block would prove nothing.
        ASSERT_FALSE(request->isDone());
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // The request is finished as a connection error, but its listener is not called, since it
    // might reach into objects of a world that is being torn down.
    EXPECT_EQ(heard, 0);

    // The next World gets a pump of its own.
    engine::testing::Harness next;
    next.Start("NetTest");
    auto again = WebRequest::Get(server.Url("/text"));
    auto operation = again->SendWebRequest();
    // A fetch in a second harness shows that ending the first one left nothing behind that stops
    // new requests.
    ASSERT_TRUE(StepUntilDone(next, *operation));
    EXPECT_EQ(again->result(), WebRequestResult::Success);
}

// The certificate is signed by its own key and no known authority vouches for it, so the
// connection must fail before any page data is accepted. The error has to mention the certificate,
// which tells this case from a server that was simply not there.
TEST_F(WebRequestTest, SelfSignedCertificateIsRefused) {
    nettest::TlsTestServer tls(h.dataDir() / "tls");
    // A machine without a usable openssl tool skips the test with the stored reason instead of
    // failing it.
    if (!tls.ready()) GTEST_SKIP() << "no HTTPS test server: " << tls.whyNot();
    auto request = Fetch("https://127.0.0.1:" + std::to_string(tls.port()) + "/");
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request->error().find("Unable to complete SSL connection"), std::string::npos) << request->error();
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_TRUE(request->downloadHandler().empty());
}

}  // namespace
