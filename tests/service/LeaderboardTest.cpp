// Leaderboards: best-score keeping, the cap of the cloud save, ranks and the page around the
// player, against the real service.
#include <algorithm>

#include "service/ServiceFixture.h"

namespace servicetest {
namespace {

constexpr const char* kTouch = "tarvolin.leaderboard.touch";
constexpr const char* kSteel = "tarvolin.leaderboard.steel_max";

class Leaderboards : public ServiceTest {
protected:
    Reply Post(const Player& player, const char* board, const Json& score) {
        return client().Post(std::string("/v1/leaderboards/") + board + "/scores",
                             {{"score", score}}, player.token);
    }
    Json Board(const Player& player, const char* board, const std::string& query = "") {
        const auto reply =
            client().Get(std::string("/v1/leaderboards/") + board + query, player.token);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.json();
    }
    // A player whose save holds `touches` and `steelMax`, named `name`.
    Player Saved(const std::string& name, const std::string& touches, const std::string& steelMax) {
        auto player = SignIn(name);
        EXPECT_EQ(Save(player, {"0", touches, steelMax, 0}, 0), 1);
        EXPECT_EQ(client().Put("/v1/account/name", {{"name", name}}, player.token).status, 200);
        return player;
    }
    // The board as "rank:name:score" lines, for comparing whole pages at once.
    static std::vector<std::string> Lines(const Json& places) {
        std::vector<std::string> out;
        for (const auto& p : places)
            out.push_back(std::to_string(p["rank"].get<int>()) + ":" +
                          p["name"].get<std::string>() + ":" + p["score"].get<std::string>());
        return out;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_F(Leaderboards, ABestIsKeptAndAScoreAboveTheSaveIsRefused) {
    const auto player = Saved("solo", "5000", "18446744073709551616");  // 2^64
    // The save alone put both values on the boards.
    EXPECT_EQ(Board(player, kTouch)["me"]["score"], "5000");
    EXPECT_EQ(Board(player, kSteel)["me"]["score"], "18446744073709551616");

    auto post = Post(player, kTouch, "4000");
    ASSERT_EQ(post.status, 200) << post.body;
    EXPECT_EQ(post.json()["best"], "5000");  // a lower score leaves the best
    EXPECT_EQ(post.json()["rank"], 1);

    const auto above = Post(player, kTouch, "5001");
    EXPECT_EQ(above.status, 409);
    EXPECT_EQ(above.json()["error"], "above-save");
    const auto huge = Post(player, kSteel, "18446744073709551617");
    EXPECT_EQ(huge.status, 409);
    EXPECT_EQ(Board(player, kSteel)["me"]["score"], "18446744073709551616");

    // A new save raises the cap, and a post up to it is kept; numbers work as JSON too.
    ASSERT_EQ(Save(player, {"0", "9000", "18446744073709551616", 0}, 1), 2);
    EXPECT_EQ(Board(player, kTouch)["me"]["score"], "9000");
    ASSERT_EQ(Save(player, {"0", "9500", "18446744073709551616", 0}, 2), 3);
    post = Post(player, kTouch, 9400);
    EXPECT_EQ(post.json()["best"], "9500");
    EXPECT_EQ(Board(player, kTouch)["me"]["score"], "9500");
}

TEST_F(Leaderboards, WithoutASaveNoScoreAboveZeroCounts) {
    const auto player = SignIn("unsaved");
    EXPECT_EQ(Post(player, kTouch, "1").status, 409);
    EXPECT_EQ(Post(player, kTouch, "0").status, 200);
    EXPECT_EQ(Board(player, kTouch)["me"]["score"], "0");
}

TEST_F(Leaderboards, BadScoresAndBoardsAreRefused) {
    const auto player = Saved("p", "10", "10");
    for (const Json& score : {Json("-1"), Json(-1), Json("01"), Json(1.5), Json("1e3"), Json(""),
                              Json(nullptr), Json::array({1}), Json(std::string(1001, '9'))})
        EXPECT_EQ(Post(player, kTouch, score).status, 400) << score.dump();
    EXPECT_EQ(Post(player, "tarvolin.leaderboard.other", "1").status, 404);
    EXPECT_EQ(client().Get("/v1/leaderboards/nope", player.token).json()["error"], "unknown-board");
    for (const char* query : {"?limit=0", "?limit=101", "?limit=x", "?limit=", "?around=you"})
        EXPECT_EQ(
            client().Get(std::string("/v1/leaderboards/") + kTouch + query, player.token).status,
            400)
            << query;
    EXPECT_EQ(Board(player, kTouch)["me"]["score"], "10");
}

TEST_F(Leaderboards, RanksOrderBigNumbersAndShareTies) {
    // Scores past 64 bits, with different lengths and a tie.
    const auto a = Saved("a", "9", "100000000000000000000");
    const auto b = Saved("b", "10", "99999999999999999999");
    const auto c = Saved("c", "10", "7");
    const auto d = Saved("d", "1", "100000000000000000001");

    // Equal scores share a rank; their order between them is the service's own.
    EXPECT_EQ(Sorted(Lines(Board(a, kTouch)["top"])),
              (std::vector<std::string>{"1:b:10", "1:c:10", "3:a:9", "4:d:1"}));
    EXPECT_EQ(Lines(Board(a, kSteel)["top"]),
              (std::vector<std::string>{"1:d:100000000000000000001", "2:a:100000000000000000000",
                                        "3:b:99999999999999999999", "4:c:7"}));
    EXPECT_EQ(Board(b, kTouch)["me"]["rank"], 1);
    EXPECT_EQ(Board(d, kTouch)["me"]["rank"], 4);
    EXPECT_EQ(Sorted(Lines(Board(a, kTouch, "?limit=2")["top"])),
              (std::vector<std::string>{"1:b:10", "1:c:10"}));
    const auto post = Post(c, kSteel, "7");
    EXPECT_EQ(post.json()["rank"], 4);
}

TEST_F(Leaderboards, ThePageAroundMeIsCentredOnTheAccount) {
    // Twelve players with touches 100, 200, ... 1200: player k is at rank 13 - k.
    std::vector<Player> players;
    for (int k = 1; k <= 12; ++k)
        players.push_back(Saved("p" + std::to_string(k), std::to_string(k * 100), "1"));

    // p6 (rank 7) with a page of 5: ranks 5 to 9.
    auto page = Board(players[5], kTouch, "?limit=5&around=me");
    EXPECT_EQ(Lines(page["around"]), (std::vector<std::string>{"5:p8:800", "6:p7:700", "7:p6:600",
                                                               "8:p5:500", "9:p4:400"}));
    EXPECT_EQ(page["me"]["rank"], 7);
    EXPECT_EQ(page["me"]["name"], "p6");
    EXPECT_EQ(page["top"].size(), 5u);
    EXPECT_EQ(page["top"][0]["name"], "p12");

    // At the top and the bottom the page shifts to stay full.
    page = Board(players[11], kTouch, "?limit=4&around=me");
    EXPECT_EQ(Lines(page["around"]),
              (std::vector<std::string>{"1:p12:1200", "2:p11:1100", "3:p10:1000", "4:p9:900"}));
    page = Board(players[0], kTouch, "?limit=3&around=me");
    EXPECT_EQ(Lines(page["around"]),
              (std::vector<std::string>{"10:p3:300", "11:p2:200", "12:p1:100"}));
    // Without around=me the page is only the top, and me.
    page = Board(players[0], kTouch, "?limit=3");
    EXPECT_TRUE(page["around"].empty());
    EXPECT_EQ(page["me"]["rank"], 12);

    // A tie in the middle shares its rank on the around page too.
    ASSERT_EQ(Save(players[4], {"0", "600", "1", 0}, 1), 2);  // p5 now ties p6 at 600
    page = Board(players[5], kTouch, "?limit=3&around=me");
    ASSERT_EQ(page["around"].size(), 3u);
    for (const auto& place : page["around"]) {
        if (place["score"] == "600") {
            EXPECT_EQ(place["rank"], 7) << place.dump();
        }
    }
    EXPECT_EQ(page["me"]["rank"], 7);
}

TEST_F(Leaderboards, ANewPlayerWithoutAScoreSeesTheTopAndNoPlace) {
    const auto leader = Saved("leader", "50", "50");
    const auto newcomer = SignIn("newcomer");
    const auto page = Board(newcomer, kTouch, "?around=me");
    EXPECT_TRUE(page["me"].is_null());
    EXPECT_TRUE(page["around"].empty());
    EXPECT_EQ(Lines(page["top"]), (std::vector<std::string>{"1:leader:50"}));
}

}  // namespace
}  // namespace servicetest
