// The service killed with SIGKILL in the middle of a stream of saves: every save it answered
// 2xx is there after a restart, and a save it had not answered is either whole or absent.
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

#include "service/ServiceFixture.h"

namespace servicetest {
namespace {

constexpr int kKills = 20;

// Version v of a stream holds v * 10 touches, so a save read back names the write it came from.
Progress ProgressOf(std::int64_t version) {
    return {std::to_string(version), std::to_string(version * 10), std::to_string(version), 0};
}

std::string RawSave(const std::string& token, std::int64_t replaces, const std::string& body) {
    return "PUT /v1/save HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
           "\r\nContent-Type: application/json\r\n" +
           (replaces == 0 ? std::string("If-None-Match: *")
                          : "If-Match: " + std::to_string(replaces)) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One device saving version after version; `acknowledged` is the last version answered 200.
struct Stream {
    explicit Stream(std::string id) : deviceId(std::move(id)) {}

    std::string deviceId;
    std::string secret = NewSecret();
    std::string token;
    std::atomic<std::int64_t> acknowledged{0};

    // Signs in after a restart and checks what survived: the answered save or the one in flight.
    void Recover(HttpClient& client, int round) {
        const auto signIn =
            client.Post("/v1/session/device", {{"device_id", deviceId}, {"secret", secret}});
        ASSERT_EQ(signIn.status, 200) << deviceId << " round " << round << ": " << signIn.body;
        token = signIn.json()["token"].get<std::string>();
        const auto stored = client.Get("/v1/save", token);
        const std::int64_t answered = acknowledged;
        if (answered == 0 && stored.status == 404) return;
        ASSERT_EQ(stored.status, 200) << deviceId << " round " << round;
        const auto version = stored.json()["version"].get<std::int64_t>();
        ASSERT_TRUE(version == answered || version == answered + 1)
            << deviceId << " round " << round << ": answered " << answered << ", found " << version;
        EXPECT_EQ(stored.json()["records"], SaveBody(ProgressOf(version))["records"])
            << deviceId << " round " << round;
        // The leaderboard took the save's touches in the same transaction.
        const auto board = client.Get("/v1/leaderboards/tarvolin.leaderboard.touch", token).json();
        EXPECT_EQ(board["me"]["score"], std::to_string(version * 10))
            << deviceId << " round " << round;
        acknowledged = version;
    }

    // One save over the acknowledged version; false once the service is gone.
    bool SaveNext(HttpClient& client) {
        const std::int64_t over = acknowledged;
        std::map<std::string, std::string> headers;
        if (over == 0)
            headers["If-None-Match"] = "*";
        else
            headers["If-Match"] = std::to_string(over);
        try {
            const auto reply =
                client.Put("/v1/save", SaveBody(ProgressOf(over + 1)), token, headers);
            if (reply.status != 200) {
                ADD_FAILURE() << deviceId << ": " << reply.status << ' ' << reply.body;
                return false;
            }
            acknowledged = reply.json()["version"].get<std::int64_t>();
            return true;
        } catch (const std::exception&) {
            return false;  // the kill came while this save was on its way
        }
    }
};

TEST(Crash, EverySaveAnsweredBeforeAKillIsThereAfterARestart) {
    TempFolder data;
    std::mt19937 random(20);
    Stream steady("steady");  // saves a few times, then sends one more as the kill comes
    Stream busy("busy");      // saves as fast as it can from its own thread throughout

    for (int round = 0; round <= kKills; ++round) {
        ServiceProcess service(data.path());
        HttpClient client(service.port());
        steady.Recover(client, round);
        busy.Recover(client, round);
        if (::testing::Test::HasFatalFailure() || round == kKills) break;

        std::mutex mutex;
        std::condition_variable saved;
        int busySaves = 0;
        std::thread load([&] {
            for (int i = 0; i < 5000 && busy.SaveNext(client); ++i) {
                std::lock_guard lock(mutex);
                ++busySaves;
                saved.notify_all();
            }
        });
        const int answered = std::uniform_int_distribution<int>(1, 5)(random);
        for (int i = 0; i < answered; ++i)
            if (!steady.SaveNext(client)) break;  // SaveNext has said why
        {
            // The kill must land while the busy stream is running, not before it began.
            std::unique_lock lock(mutex);
            saved.wait_for(lock, std::chrono::seconds(10), [&] { return busySaves > 0; });
        }
        const std::int64_t over = steady.acknowledged;
        RawConnection inFlight(service.port());
        inFlight.Send(RawSave(steady.token, over, SaveBody(ProgressOf(over + 1)).dump()));
        service.Kill();
        load.join();
        EXPECT_GT(busySaves, 0) << "round " << round;
    }
    EXPECT_GE(steady.acknowledged, kKills);
    EXPECT_GE(busy.acknowledged, kKills);
    std::printf("saves answered before the kills: steady %lld, busy %lld\n",
                static_cast<long long>(steady.acknowledged.load()),
                static_cast<long long>(busy.acknowledged.load()));
}

}  // namespace
}  // namespace servicetest
