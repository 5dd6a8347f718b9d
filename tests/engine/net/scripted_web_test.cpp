// The network stand-in: scripted replies go through the same rules as real ones, after the frames
// they are given, and unscripted addresses fail.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/scripted_web.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testing/harness.hpp"

using namespace engine;

namespace {

// The script is static state shared by the whole test program. It is cleared before each test, so
// nothing left over can answer, and again afterwards, so later tests do not find scripted replies
// switched on.
class ScriptedWebTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedWeb::Reset();
        ScriptedWeb::Enable();
        h.Start("NetTest");
    }
    void TearDown() override { ScriptedWeb::Reset(); }

    engine::testing::Harness h;
};

// `name` becomes the last part of the address and `cap` the request's size limit. `error` is a
// fragment to look for in the error text, with "" meaning that the error must be empty.
struct ScriptCase {
    const char* name;
    ScriptedReply reply;
    std::size_t cap;
    WebRequestResult result;
    long code;
    const char* text;
    const char* error;
};

// Scripted replies have to pass through the same judgement as network ones: a 404 keeps its body
// but counts as a protocol error, and 2048 bytes against a cap of 1024 lose the body while the
// code stays 200. A scripted transport failure has code 0.
TEST_F(ScriptedWebTest, RepliesFollowTheRulesOfRealOnes) {
    const ScriptCase cases[] = {
        {"page", {.body = "<html>1.2.3</html>"}, 1024, WebRequestResult::Success, 200, "<html>1.2.3</html>", ""},
        {"missing", {.status = 404, .body = "gone"}, 1024, WebRequestResult::ProtocolError, 404, "gone",
         "HTTP/1.1 404 Not Found"},
        {"too-big", {.body = std::string(2048, 'x')}, 1024, WebRequestResult::DataProcessingError, 200, "",
         "size cap of 1024 bytes"},
        {"network-down", {.failure = WebRequestResult::ConnectionError, .error = "Cannot resolve destination host"},
         1024, WebRequestResult::ConnectionError, 0, "", "Cannot resolve destination host"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An address of its own for each row keeps the replies of earlier rows, which stay
        // scripted, from answering this one.
        const std::string url = std::string("https://store.example/") + c.name;
        ScriptedWeb::Reply(url, c.reply);
        auto request = WebRequest::Get(url);
        request->maxResponseBytes = c.cap;
        auto operation = request->SendWebRequest();
        // These replies set no frame count, so a single step must finish them.
        h.Step();
        ASSERT_TRUE(operation->isDone());
        EXPECT_EQ(WebRequestResultName(request->result()), WebRequestResultName(c.result));
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->downloadHandler().text(), c.text);
        if (*c.error) {
            EXPECT_NE(request->error().find(c.error), std::string::npos) << request->error();
        } else {
            EXPECT_EQ(request->error(), "");
        }
    }
}

// The address ending in "id=exact" fits all three scripts and the one ending in "id=other" fits
// two. The shortest prefix is scripted first, so a lookup that took the first match would answer
// "short" and fail here.
TEST_F(ScriptedWebTest, ExactAddressBeatsPrefixAndLongerPrefixBeatsShorter) {
    ScriptedWeb::Reply("https://store.example/*", {.body = "short"});
    ScriptedWeb::Reply("https://store.example/details?id=*", {.body = "long"});
    ScriptedWeb::Reply("https://store.example/details?id=exact", {.body = "exact"});
    const std::pair<const char*, const char*> cases[] = {
        {"https://store.example/details?id=exact", "exact"},
        {"https://store.example/details?id=other", "long"},
        {"https://store.example/dev", "short"},
    };
    for (const auto& [url, body] : cases) {
        SCOPED_TRACE(url);
        auto request = WebRequest::Get(url);
        auto operation = request->SendWebRequest();
        h.Step();
        ASSERT_TRUE(operation->isDone());
        EXPECT_EQ(request->downloadHandler().text(), body);
    }
}

// With `frames` at 3 the request is still open after two steps and done after the third. The
// recorded header is looked up in lower case, which shows that the lookup ignores case.
TEST_F(ScriptedWebTest, ReplyArrivesAfterItsFramesAndRecordsTheHeaders) {
    ScriptedWeb::Reply("https://cdn.example/russian.json", {.body = "{}", .frames = 3});
    auto request = WebRequest::Get("https://cdn.example/russian.json");
    request->SetRequestHeader("User-Agent", "StarPort");
    auto operation = request->SendWebRequest();
    h.Step(2);
    EXPECT_FALSE(operation->isDone());
    h.Step();
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    ASSERT_EQ(ScriptedWeb::requests().size(), 1u);
    EXPECT_EQ(ScriptedWeb::requests()[0].url, "https://cdn.example/russian.json");
    EXPECT_EQ(ScriptedWeb::requests()[0].Header("user-agent"), "StarPort");
}

// Three ways to fail: no script for the address, a scheme that is refused, and no network. The
// last two addresses do have scripts, so their failure must come from the checks in WebRequest.
TEST_F(ScriptedWebTest, UnscriptedAddressAndTheUsualChecksStillFail) {
    auto unscripted = WebRequest::Get("https://nowhere.example/");
    auto first = unscripted->SendWebRequest();
    h.Step();
    ASSERT_TRUE(first->isDone());
    EXPECT_EQ(unscripted->result(), WebRequestResult::ConnectionError);
    EXPECT_TRUE(h.HasLog(LogLevel::Warning, "no scripted reply for https://nowhere.example/"));

    // A script never answers what WebRequest refuses before sending.
    ScriptedWeb::Reply("file:///etc/hostname", {.body = "secret"});
    ScriptedWeb::Reply("https://store.example/page", {.body = "page"});
    auto refused = WebRequest::Get("file:///etc/hostname");
    auto second = refused->SendWebRequest();
    // Set after the file request was sent and before the next one is, so that just the second of
    // the two meets the missing network.
    Application::SetInternetReachabilityForTests(NetworkReachability::NotReachable);
    auto offline = WebRequest::Get("https://store.example/page");
    auto third = offline->SendWebRequest();
    h.Step();
    EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(refused->downloadHandler().text(), "");
    EXPECT_EQ(offline->error(), "no network");
    // One entry for three sends: the request without a script is recorded, the two that were
    // turned down are not.
    EXPECT_EQ(ScriptedWeb::requests().size(), 1u);
    // Reachability belongs to Application and not to the fixture, so it has to be put back by hand
    // or later tests would run without a network.
    Application::ResetForTests();
}

TEST_F(ScriptedWebTest, AbortEndsAScriptedRequest) {
    ScriptedWeb::Reply("https://slow.example/", {.body = "late", .frames = 10});
    auto request = WebRequest::Get("https://slow.example/");
    auto operation = request->SendWebRequest();
    h.Step(2);
    request->Abort();
    // Abort completes the operation itself, with no further frame step.
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(request->error(), "Request aborted");
    // Runs past the tenth frame, when the reply would have been due, to show that it is not
    // delivered to an aborted request.
    h.Step(10);
    EXPECT_EQ(request->downloadHandler().text(), "");
}

}  // namespace
