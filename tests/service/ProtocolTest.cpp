// HTTP itself: routes, limits, timeouts and garbage on the wire. After each the service must
// still serve.
#include <thread>

#include "service/ServiceFixture.h"

namespace servicetest {
namespace {

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";

class Protocol : public ServiceTest {
protected:
    void ExpectServing() {
        const auto reply = client().Get("/healthz");
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.json()["status"], "ok");
    }
};

TEST_F(Protocol, UnknownRoutesAndWrongMethodsAnswerJson) {
    const std::tuple<std::string, std::string, int, std::string> cases[] = {
        {"GET", "/", 404, "not-found"},
        {"GET", "/v2/save", 404, "not-found"},
        {"GET", "/v1/save/extra", 404, "not-found"},
        {"GET", "/v1/leaderboards/tarvolin.leaderboard.touch/scores/x", 404, "not-found"},
        {"DELETE", "/v1/save", 405, "method-not-allowed"},
        {"GET", "/v1/session/device", 405, "method-not-allowed"},
        {"POST", "/healthz", 405, "method-not-allowed"},
        {"GET", "/v1/leaderboards/tarvolin.leaderboard.touch/scores", 405, "method-not-allowed"},
        {"PATCH", "/v1/account/name", 405, "method-not-allowed"},
    };
    for (const auto& [method, target, status, error] : cases) {
        const auto reply = client().Send(method, target);
        EXPECT_EQ(reply.status, status) << method << ' ' << target;
        EXPECT_EQ(reply.json()["error"], error) << reply.body;
        EXPECT_EQ(reply.headers.at("content-type"), "application/json");
        if (status == 405) {
            EXPECT_TRUE(reply.headers.contains("allow"));
        }
    }
}

TEST_F(Protocol, ATenMegabyteBodyIsRefusedBeforeItIsRead) {
    const auto player = SignIn("big");
    RawConnection connection(port());
    const std::string head =
        "PUT /v1/save HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + player.token +
        "\r\nIf-None-Match: *\r\nContent-Length: " + std::to_string(10 * 1024 * 1024) + "\r\n\r\n";
    connection.Send(head + std::string(64 * 1024, '{'));
    connection.FinishSending();
    const auto answer = connection.ReadToEnd();
    EXPECT_EQ(Statuses(answer), std::vector<int>{413}) << answer.substr(0, 200);
    EXPECT_NE(answer.find("\"error\":\"body-too-large\""), std::string::npos);
    EXPECT_EQ(client().Get("/v1/save", player.token).status, 404);
    ExpectServing();
}

TEST_F(Protocol, AChunkedBodyPastTheLimitIsRefusedToo) {
    RawConnection connection(port());
    std::string request =
        "POST /v1/session/device HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string chunk(64 * 1024, 'x');
    // Sent from a second thread, so the answer can arrive while the body is still going out.
    std::thread sender([&] {
        connection.Send(request);
        for (int i = 0; i < 160; ++i)  // 10 MB in all
            if (!connection.Send("10000\r\n" + chunk + "\r\n")) break;
        connection.FinishSending();
    });
    const auto answer = connection.ReadToEnd();
    sender.join();
    EXPECT_EQ(Statuses(answer), std::vector<int>{413}) << answer.substr(0, 200);
    ExpectServing();
}

TEST_F(Protocol, TenThousandHeadersAreRefused) {
    RawConnection connection(port());
    std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 10'000; ++i) request += "X-Header-" + std::to_string(i) + ": value\r\n";
    request += "\r\n";
    connection.Send(request);
    connection.FinishSending();
    const auto answer = connection.ReadToEnd();
    EXPECT_EQ(Statuses(answer), std::vector<int>{431}) << answer.substr(0, 200);
    EXPECT_NE(answer.find("\"error\":\"headers-too-large\""), std::string::npos);
    ExpectServing();
}

TEST_F(Protocol, PipelinedRequestsAreAnsweredInOrderAndGarbageEndsTheConnection) {
    RawConnection connection(port());
    const std::string garbage = "\x16\x03\x01\x02\x00 NOT HTTP\r\n\r\n\xff\xfe";
    connection.Send(kHealth + kHealth + "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n" + garbage +
                    kHealth);
    connection.FinishSending();
    const auto answer = connection.ReadToEnd();
    // Three answers, then the refusal of the garbage; the request after it is never read.
    EXPECT_EQ(Statuses(answer), (std::vector<int>{200, 200, 404, 400})) << answer;
    EXPECT_NE(answer.find("\"error\":\"bad-request\""), std::string::npos);

    const std::string shapes[] = {
        "GET\r\n\r\n",
        "GET / HTTP/9.9\r\n\r\n",
        "GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n",
        "GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
        "GET /healthz HTTP/1.1\r\nBad Header Name: x\r\n\r\n",
        "POST /v1/session/device HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        std::string("GET /healthz\0 HTTP/1.1\r\n\r\n", 26),
    };
    for (const auto& shape : shapes) {
        RawConnection bad(port());
        bad.Send(shape);
        bad.FinishSending();
        const auto refused = bad.ReadToEnd();
        EXPECT_EQ(Statuses(refused), std::vector<int>{400}) << shape << " -> " << refused;
    }
    ExpectServing();
}

TEST_F(Protocol, ASlowClientIsCutOffAndOthersAreServedMeanwhile) {
    Start({"--read-timeout-ms", "300"});
    RawConnection slow(port());
    slow.Send("GET /healthz HTTP/1.1\r\nHost: x\r\n");  // and never the end of its headers
    ExpectServing();
    RawConnection idle(port());  // says nothing at all
    EXPECT_TRUE(slow.ClosedByPeer());
    EXPECT_TRUE(idle.ClosedByPeer());
    ExpectServing();
}

TEST_F(Protocol, ConnectionsPastTheCapAreRefusedUntilOneCloses) {
    Start({"--max-connections", "3"});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        // The service accepts in the order of connecting, so these three are counted first.
        held.push_back(std::make_unique<RawConnection>(port()));
    }
    RawConnection extra(port());
    const auto refused = extra.ReadToEnd();
    EXPECT_EQ(Statuses(refused), std::vector<int>{503}) << refused;
    EXPECT_NE(refused.find("\"error\":\"busy\""), std::string::npos);

    held.pop_back();
    // The service sees the close on its own time: try again a bounded number of times.
    int status = 0;
    for (int attempt = 0; attempt < 200 && status != 200; ++attempt)
        status = client().Get("/healthz").status;
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace servicetest
