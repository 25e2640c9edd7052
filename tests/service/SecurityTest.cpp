// What one account can reach of another, and hostile text in every field: each gets a status
// and nothing changes that should not.
#include "service/ServiceFixture.h"

namespace servicetest {
namespace {

constexpr const char* kTouchScores = "/v1/leaderboards/tarvolin.leaderboard.touch/scores";

class Security : public ServiceTest {
protected:
    // Everything the service shows of an account's own, to compare before and after (the
    // board's other places move as other accounts play, the account's own place must not).
    Json Snapshot(const Player& player) {
        const auto board =
            client().Get("/v1/leaderboards/tarvolin.leaderboard.touch", player.token).json();
        return {{"account", client().Get("/v1/account", player.token).json()},
                {"save", client().Get("/v1/save", player.token).json()},
                {"place", board["me"]},
                {"achievements", client().Get("/v1/achievements", player.token).json()}};
    }
};

TEST_F(Security, AnAccountNeverReachesAnotherAccountsSaveScoresOrName) {
    const auto a = SignIn("device-a");
    const auto b = SignIn("device-b");
    ASSERT_EQ(Save(b, {"999", "500", "999", 9}, 0), 1);
    ASSERT_EQ(client().Put("/v1/account/name", {{"name", "bee"}}, b.token).status, 200);
    const auto before = Snapshot(b);

    // A has no save of its own, whatever it asks for.
    EXPECT_EQ(client().Get("/v1/save", a.token).status, 404);
    EXPECT_EQ(client().Get("/v1/save?account_id=" + b.accountId, a.token).status, 404);
    // Writing over "B's version 1" from A is A's own first save failing its precondition.
    EXPECT_EQ(PutSave(a, SaveBody({"1", "1", "1", 1}), 1).status, 412);
    // A's writes and posts land on A only.
    ASSERT_EQ(Save(a, {"5", "5", "5", 1}, 0), 1);
    EXPECT_EQ(client()
                  .Put("/v1/account/name", {{"name", "ay"}, {"account_id", b.accountId}}, a.token)
                  .status,
              200);
    EXPECT_EQ(client()
                  .Post(kTouchScores, {{"score", "5"}, {"account_id", b.accountId}}, a.token)
                  .json()["best"],
              "5");
    // A cannot post B's score as its own: its own save caps it.
    EXPECT_EQ(client().Post(kTouchScores, {{"score", "500"}}, a.token).status, 409);
    // A link code made by A does not open B, and B's sign-in needs B's secret.
    EXPECT_EQ(client()
                  .Post("/v1/session/device", {{"device_id", "device-b"}, {"secret", a.secret}})
                  .status,
              401);

    EXPECT_TRUE(Snapshot(b) == before) << "B changed";
    EXPECT_EQ(client().Get("/v1/account", a.token).json()["name"], "ay");
    EXPECT_EQ(client().Get("/v1/save", b.token).json()["summary"]["steel"], "999");
}

// Strings shaped to break SQL, JSON or text handling, put in each field in turn.
const std::vector<std::string>& HostileTexts() {
    static const std::vector<std::string> texts = {
        "' OR '1'='1",
        "'); DROP TABLE saves; --",
        "\"; DELETE FROM accounts; --",
        "\\\"}]}",
        "{\"records\":{\"UserData\":\"x\"}}",
        "[[[[[[[[[[",
        "%00%27",
        std::string("nul\0byte", 8),
        "\xff\xfe\xfd",
        "\xc0\x80",
        "\xed\xa0\x80",
        std::string(5000, 'A'),
        "../../../../etc/passwd",
        "\r\nX-Injected: 1",
    };
    return texts;
}

// A JSON text with `value` as a string, written raw so that bytes that are not UTF-8 get sent
// as they are (a JSON library would refuse to write them).
std::string RawJson(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out = "{";
    for (const auto& [name, value] : fields) {
        if (out.size() > 1) out += ",";
        out += "\"" + name + "\":\"";
        for (char c : value) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
                continue;
            }
            out += c;
        }
        out += "\"";
    }
    return out + "}";
}

TEST_F(Security, HostileTextInEveryFieldGetsAStatusAndChangesNothing) {
    const auto owner = SignIn("owner");
    ASSERT_EQ(Save(owner, {"1000", "100", "1000", 10}, 0), 1);
    const auto victim = SignIn("victim");
    ASSERT_EQ(Save(victim, {"2000", "200", "2000", 20}, 0), 1);
    const auto victimBefore = Snapshot(victim);
    const auto bearer =
        std::map<std::string, std::string>{{"Authorization", "Bearer " + owner.token}};

    int requests = 0;
    for (const auto& text : HostileTexts()) {
        struct Sent {
            std::string method, target, body;
            std::map<std::string, std::string> headers;
        };
        auto save = SaveBody({"1", "1", "1", 1});
        std::vector<Sent> sends = {
            {"POST",
             "/v1/session/device",
             RawJson({{"device_id", text}, {"secret", owner.secret}}),
             {}},
            {"POST",
             "/v1/session/device",
             RawJson({{"device_id", "victim"}, {"secret", text}}),
             {}},
            {"POST",
             "/v1/session/link",
             RawJson({{"code", text}, {"device_id", "victim"}, {"secret", victim.secret}}),
             {}},
            {"PUT", "/v1/account/name", RawJson({{"name", text}}), bearer},
            {"POST", kTouchScores, RawJson({{"score", text}}), bearer},
            {"PUT",
             "/v1/save",
             RawJson({{"records", text}}),
             {{"Authorization", bearer.at("Authorization")}, {"If-Match", "1"}}},
            {"GET", "/v1/leaderboards/tarvolin.leaderboard.touch?limit=" + text, "", bearer},
            {"GET", "/v1/leaderboards/" + text, "", bearer},
            {"PUT", "/v1/achievements/" + text, "", bearer},
        };
        // Each record in turn holds the text, the other two stay sound.
        for (const char* record : {"UserData", "VersionData", "TutorialData"}) {
            std::vector<std::pair<std::string, std::string>> records;
            for (const auto& [name, value] : save["records"].items())
                records.emplace_back(name, name == record ? text : value.get<std::string>());
            sends.push_back({"PUT",
                             "/v1/save",
                             "{\"records\":" + RawJson(records) + "}",
                             {{"Authorization", bearer.at("Authorization")}, {"If-Match", "1"}}});
        }
        // Headers: the token and the version themselves.
        if (text.find('\r') == std::string::npos && text.find('\0') == std::string::npos) {
            sends.push_back({"GET", "/v1/account", "", {{"Authorization", "Bearer " + text}}});
            sends.push_back({"PUT",
                             "/v1/save",
                             save.dump(),
                             {{"Authorization", bearer.at("Authorization")}, {"If-Match", text}}});
        }
        for (const auto& sent : sends) {
            // Targets with bytes HTTP does not allow are refused by the parser itself.
            Reply reply;
            try {
                reply = client().Send(sent.method, sent.target, sent.body, sent.headers);
            } catch (const std::exception& e) {
                ADD_FAILURE() << sent.method << ' ' << sent.target.substr(0, 60) << ": "
                              << e.what();
                continue;
            }
            ++requests;
            EXPECT_GE(reply.status, 200) << sent.target.substr(0, 60);
            EXPECT_LT(reply.status, 500) << sent.method << ' ' << sent.target.substr(0, 60) << ' '
                                         << sent.body.substr(0, 80) << " -> " << reply.body;
            if (reply.status >= 400) {
                const auto body = reply.json();
                EXPECT_TRUE(body.is_object() && body.contains("error") && body.contains("reason"))
                    << reply.body;
            }
            // The answer never echoes SQL or internals.
            EXPECT_EQ(reply.body.find("SQL"), std::string::npos) << reply.body;
            EXPECT_EQ(reply.body.find("sqlite"), std::string::npos) << reply.body;
        }
    }
    EXPECT_GT(requests, 150);

    // The victim is untouched, the owner's save is its own version 1, and the service works.
    EXPECT_TRUE(Snapshot(victim) == victimBefore) << "the victim changed";
    const auto save = client().Get("/v1/save", owner.token).json();
    EXPECT_EQ(save["version"], 1);
    // The last hostile text that makes a valid name is stored as it is, quotes and all.
    EXPECT_EQ(client().Get("/v1/account", owner.token).json()["name"], "%00%27");
    EXPECT_EQ(save["summary"]["steel"], "1000");
    EXPECT_EQ(client().Get("/healthz").status, 200);
    EXPECT_EQ(SignIn("after").token.size(), 64u);
}

TEST_F(Security, BodiesThatAreNotTheJsonAskedForAreRefused) {
    const auto player = SignIn("p");
    const std::string bodies[] = {
        "",
        "not json",
        "[]",
        "\"text\"",
        "{\"name\":",
        std::string(100000, '[') + std::string(100000, ']'),
        "{\"name\":" + std::string(20, '[') + "\"x\"" + std::string(20, ']') + "}",
        "{\"name\":\"a\"} trailing",
    };
    for (const auto& body : bodies) {
        const auto reply = client().Send("PUT", "/v1/account/name", body,
                                         {{"Authorization", "Bearer " + player.token}});
        EXPECT_EQ(reply.status, 400) << body.substr(0, 40);
        EXPECT_EQ(reply.json()["error"], "bad-json") << reply.body;
    }
    EXPECT_TRUE(client()
                    .Get("/v1/account", player.token)
                    .json()["name"]
                    .get<std::string>()
                    .rfind("플레이어", 0) == 0);
}

}  // namespace
}  // namespace servicetest
