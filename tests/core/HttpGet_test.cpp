// The fetch of the update check against a server of ours on 127.0.0.1 that
// takes the request and never answers: a cancel ends the transfer, long
// before its own time limit, whether it comes while the transfer waits or
// before it begins.
#include "Platform/HttpGet.h"
#include "support/ReplyServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// Beyond the test's waits for the fetch: only a cancel ends it in time. A
// fetch the cancel missed still ends, and the test with it.
constexpr int transferLimitSeconds = 120;

}

TEST(HttpGet, ACancelEndsATransferThatWaitsForASilentServer)
{
    TestSupport::ReplyServer server(0, QByteArray());
    ASSERT_TRUE(server.isListening());
    HttpGetCancel cancel;
    std::future<HttpGetReply> fetch = std::async(std::launch::async, [&] {
        return httpGet(server.url().resolved(QUrl("/latest")), transferLimitSeconds, &cancel);
    });
    // The request is in: the transfer waits for the answer.
    ASSERT_TRUE(server.waitForLog("holding GET /latest")) << server.log().toStdString();
    cancel.cancel();
    ASSERT_EQ(fetch.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const HttpGetReply reply = fetch.get();
    EXPECT_FALSE(reply.received);
    EXPECT_EQ(reply.failure, "Cancelled");
}

TEST(HttpGet, AFetchCancelledBeforeItBeginsDoesNotWaitForTheServer)
{
    TestSupport::ReplyServer server(0, QByteArray());
    ASSERT_TRUE(server.isListening());
    HttpGetCancel cancel;
    cancel.cancel();
    std::future<HttpGetReply> fetch = std::async(std::launch::async, [&] {
        return httpGet(server.url().resolved(QUrl("/latest")), transferLimitSeconds, &cancel);
    });
    ASSERT_EQ(fetch.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const HttpGetReply reply = fetch.get();
    EXPECT_FALSE(reply.received);
    EXPECT_EQ(reply.failure, "Cancelled");
}
