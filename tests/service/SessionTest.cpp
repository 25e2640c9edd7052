// Device sign-in, session tokens, link codes and display names, against the real service.

#include "service/ServiceFixture.h"

namespace servicetest {
namespace {

class Sessions : public ServiceTest {};

TEST_F(Sessions, FirstSignInMakesTheAccountAndTheSameSecretFindsIt) {
    const auto first = SignIn("desktop-1");
    ASSERT_FALSE(first.token.empty());
    const auto again =
        client().Post("/v1/session/device", {{"device_id", "desktop-1"}, {"secret", first.secret}});
    ASSERT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.json()["account_id"], first.accountId);
    EXPECT_NE(again.json()["token"], first.token);  // a new session each time
    EXPECT_GT(again.json()["expires_at"].get<std::int64_t>(), 0);

    // Both sessions work, and a second device is a second account.
    for (const auto& token : {first.token, again.json()["token"].get<std::string>()})
        EXPECT_EQ(client().Get("/v1/account", token).json()["account_id"], first.accountId);
    EXPECT_NE(SignIn("desktop-2").accountId, first.accountId);
}

TEST_F(Sessions, AWrongSecretForAKnownDeviceIsRefused) {
    const auto player = SignIn("phone");
    const auto wrong =
        client().Post("/v1/session/device", {{"device_id", "phone"}, {"secret", NewSecret()}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(wrong.json()["error"], "wrong-secret");
    EXPECT_FALSE(wrong.json().contains("token"));
    // Upper-case hex is the same secret.
    std::string upper = player.secret;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(
        client().Post("/v1/session/device", {{"device_id", "phone"}, {"secret", upper}}).status,
        200);
}

TEST_F(Sessions, MalformedCredentialsAreRefusedBeforeAnythingIsMade) {
    const std::string good = NewSecret();
    const Json bodies[] = {
        {{"device_id", "d"}},
        {{"secret", good}},
        {{"device_id", "d"}, {"secret", good.substr(1)}},        // 63 digits
        {{"device_id", "d"}, {"secret", good + "0"}},            // 65
        {{"device_id", "d"}, {"secret", std::string(64, 'g')}},  // not hex
        {{"device_id", ""}, {"secret", good}},
        {{"device_id", std::string(129, 'd')}, {"secret", good}},
        {{"device_id", "two words"}, {"secret", good}},
        {{"device_id", 12}, {"secret", good}},
        Json::array({"device_id", "d"}),
    };
    for (const auto& body : bodies) {
        const auto reply = client().Post("/v1/session/device", body);
        EXPECT_EQ(reply.status, 400) << body.dump();
        EXPECT_TRUE(reply.json().contains("reason")) << reply.body;
    }
    // None of them made device "d": it is still free for its first secret.
    EXPECT_EQ(client().Post("/v1/session/device", {{"device_id", "d"}, {"secret", good}}).status,
              200);
}

TEST_F(Sessions, ForgedTokensAreRefused) {
    const auto player = SignIn("real");
    std::string flipped = player.token;
    flipped[10] = flipped[10] == 'a' ? 'b' : 'a';
    const std::pair<std::string, std::string> headers[] = {
        {"", "no-token"},
        {"Bearer " + flipped, "bad-token"},
        {"Bearer " + NewSecret(), "bad-token"},
        {"Bearer " + player.token.substr(0, 63), "bad-token"},
        {"Bearer " + player.token + "0", "bad-token"},
        {"bearer" + player.token, "bad-token"},
        {"Basic " + player.token, "bad-token"},
        {"Bearer ' OR '1'='1", "bad-token"},
        {"Bearer " + player.accountId, "bad-token"},
    };
    for (const auto& [header, error] : headers) {
        std::map<std::string, std::string> sent;
        if (!header.empty()) sent["Authorization"] = header;
        const auto reply = client().Send("GET", "/v1/account", {}, sent);
        EXPECT_EQ(reply.status, 401) << header;
        EXPECT_EQ(reply.json()["error"], error) << header;
    }
    EXPECT_EQ(client().Get("/v1/account", player.token).status, 200);
}

TEST_F(Sessions, AnExpiredTokenIsRefused) {
    Start({"--session-seconds", "0"});  // every session ends as it starts
    const auto player = SignIn("short-lived");
    ASSERT_FALSE(player.token.empty());
    for (const char* path : {"/v1/account", "/v1/save", "/v1/achievements"}) {
        const auto reply = client().Get(path, player.token);
        EXPECT_EQ(reply.status, 401) << path;
        EXPECT_EQ(reply.json()["error"], "token-expired") << path;
    }
}

TEST_F(Sessions, ALinkCodeSignsASecondDeviceIntoTheAccountOnce) {
    const auto desktop = SignIn("desktop");
    const auto made = client().Post("/v1/link-code", Json::object(), desktop.token);
    ASSERT_EQ(made.status, 200) << made.body;
    const auto code = made.json()["code"].get<std::string>();
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHJKMNPQRSTUVWXYZ23456789"), std::string::npos) << code;
    EXPECT_GT(made.json()["expires_at"].get<std::int64_t>(), 0);

    // The browser has its own account first; the code moves it to the desktop's.
    const auto browser = SignIn("browser");
    ASSERT_NE(browser.accountId, desktop.accountId);
    const auto linked = client().Post(
        "/v1/session/link", {{"code", code}, {"device_id", "browser"}, {"secret", browser.secret}});
    ASSERT_EQ(linked.status, 200) << linked.body;
    EXPECT_EQ(linked.json()["account_id"], desktop.accountId);
    const auto token = linked.json()["token"].get<std::string>();
    EXPECT_EQ(client().Get("/v1/account", token).json()["account_id"], desktop.accountId);
    // From now on the browser's own sign-in lands on the desktop's account too.
    EXPECT_EQ(
        client()
            .Post("/v1/session/device", {{"device_id", "browser"}, {"secret", browser.secret}})
            .json()["account_id"],
        desktop.accountId);

    // Used once, it is spent, for any device.
    const auto reused = client().Post(
        "/v1/session/link", {{"code", code}, {"device_id", "tablet"}, {"secret", NewSecret()}});
    EXPECT_EQ(reused.status, 410);
    EXPECT_EQ(reused.json()["error"], "code-used");
}

TEST_F(Sessions, LinkCodesThatCannotBeSpent) {
    const auto desktop = SignIn("desktop");
    const auto code = client().Post("/v1/link-code", Json::object(), desktop.token).json()["code"];
    const auto other = SignIn("other");

    struct Case {
        Json body;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {{{"code", "ABCDEFGH"}, {"device_id", "new"}, {"secret", NewSecret()}},
         404,
         "unknown-code"},
        {{{"code", "ABC"}, {"device_id", "new"}, {"secret", NewSecret()}}, 400, "bad-code"},
        {{{"code", 12345678}, {"device_id", "new"}, {"secret", NewSecret()}}, 400, "bad-field"},
        // A known device with the wrong secret cannot join, and does not spend the code.
        {{{"code", code}, {"device_id", "other"}, {"secret", NewSecret()}}, 401, "wrong-secret"},
    };
    for (const auto& c : cases) {
        const auto reply = client().Post("/v1/session/link", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body.dump();
        EXPECT_EQ(reply.json()["error"], c.error) << reply.body;
    }
    EXPECT_EQ(client().Get("/v1/account", other.token).json()["account_id"], other.accountId);
    // Lower case reads the same code, which is still unspent.
    std::string lower = code.get<std::string>();
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto linked = client().Post(
        "/v1/session/link", {{"code", lower}, {"device_id", "other"}, {"secret", other.secret}});
    EXPECT_EQ(linked.status, 200) << linked.body;
    EXPECT_EQ(linked.json()["account_id"], desktop.accountId);
}

TEST_F(Sessions, AnExpiredLinkCodeIsRefused) {
    Start({"--link-code-seconds", "0"});  // every code expires as it is made
    const auto desktop = SignIn("desktop");
    const auto made = client().Post("/v1/link-code", Json::object(), desktop.token);
    ASSERT_EQ(made.status, 200);
    const auto reply = client().Post(
        "/v1/session/link",
        {{"code", made.json()["code"]}, {"device_id", "late"}, {"secret", NewSecret()}});
    EXPECT_EQ(reply.status, 410);
    EXPECT_EQ(reply.json()["error"], "code-expired");
    // The late device was not made on the desktop's account.
    const auto late = SignIn("late");
    EXPECT_NE(late.accountId, desktop.accountId);
}

TEST_F(Sessions, TheDisplayNameStartsAsAPlayerNumberAndChangesWithinItsRules) {
    const auto player = SignIn("named");
    const auto name = client().Get("/v1/account", player.token).json()["name"].get<std::string>();
    const std::string prefix = "플레이어";
    EXPECT_EQ(name.size(), prefix.size() + 4) << name;
    EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789", prefix.size()), std::string::npos) << name;

    const std::pair<Json, int> renames[] = {
        {"철수", 200},
        {"가나다라마바사아자차카타파하가나", 200},
        {"가나다라마바사아자차카타파하가나다", 422},
        {"line\nbreak", 422},
        {"", 422},
        {Json(7), 400},
        {Json(nullptr), 400},
    };
    std::string expected = name;
    for (const auto& [value, status] : renames) {
        const auto reply = client().Put("/v1/account/name", {{"name", value}}, player.token);
        EXPECT_EQ(reply.status, status) << value.dump();
        if (status == 200) {
            expected = value.get<std::string>();
            EXPECT_EQ(reply.json()["name"], expected);
        }
        EXPECT_EQ(client().Get("/v1/account", player.token).json()["name"], expected);
    }
    // Raw bytes that are not UTF-8 never reach the name.
    const auto raw = client().Send("PUT", "/v1/account/name", "{\"name\":\"\xff\xfe\"}",
                                   {{"Authorization", "Bearer " + player.token}});
    EXPECT_EQ(raw.status, 400);
    EXPECT_EQ(client().Get("/v1/account", player.token).json()["name"], expected);
}

}  // namespace
}  // namespace servicetest
