#include "service/Api.h"
#include "service/Crypto.h"
#include "service/Text.h"

namespace service {

namespace {

constexpr std::size_t kMaxDeviceIdLength = 128;
constexpr std::size_t kSecretHexLength = 64;  // 256 bits
constexpr std::string_view kDefaultNamePrefix = "플레이어";

// Device ids are the client's own choice: printable ASCII without spaces keeps them safe to
// show in a log and to compare byte for byte.
void CheckDeviceId(const std::string& id) {
    bool printable = !id.empty() && id.size() <= kMaxDeviceIdLength;
    for (char c : id) printable = printable && c > ' ' && c < 0x7F;
    if (!printable)
        throw ApiError{http::status::bad_request, "bad-device-id",
                       "The device id must be 1 to 128 printable ASCII characters."};
}

DeviceKey DeviceKeyOf(const Json& body) {
    const auto& id = Api::StringField(body, "device_id");
    CheckDeviceId(id);
    const auto& secret = Api::StringField(body, "secret");
    if (!IsHex(secret, kSecretHexLength))
        throw ApiError{http::status::bad_request, "bad-secret",
                       "The secret must be 64 hex digits (256 random bits)."};
    return {id, Sha256Hex(ToLower(secret))};
}

// A fresh token for the client and what the storage keeps of it.
struct Token {
    std::string text;
    NewSession session;
};

Token NewToken(Api& api) {
    Token token{RandomHex(32), {}};
    token.session = {Sha256Hex(token.text), api.Now() + api.settings().sessionSeconds};
    return token;
}

Json SignedIn(const Token& token, const std::string& accountId) {
    return {
        {"token", token.text}, {"account_id", accountId}, {"expires_at", token.session.expiresAt}};
}

}  // namespace

Json SignInDevice(Api& api, Call& call) {
    const auto device = DeviceKeyOf(Api::JsonBody(call));
    const auto token = NewToken(api);
    const NewAccount account{RandomHex(16), std::string(kDefaultNamePrefix) + RandomDigits(4)};
    const auto result = api.storage().SignInDevice(device, account, token.session, api.Now());
    if (result.outcome == SignInOutcome::WrongSecret)
        throw ApiError{http::status::unauthorized, "wrong-secret",
                       "This device is known with another secret."};
    return SignedIn(token, result.accountId);
}

Json SignInWithLinkCode(Api& api, Call& call) {
    const auto body = Api::JsonBody(call);
    const auto code = ToUpper(Api::StringField(body, "code"));
    const auto device = DeviceKeyOf(body);
    if (code.size() != kLinkCodeLength)
        throw ApiError{http::status::bad_request, "bad-code", "A link code has 8 characters."};
    const auto token = NewToken(api);
    const auto result =
        api.storage().SignInWithLinkCode(Sha256Hex(code), device, token.session, api.Now());
    switch (result.outcome) {
        case LinkOutcome::SignedIn:
            return SignedIn(token, result.accountId);
        case LinkOutcome::UnknownCode:
            throw ApiError{http::status::not_found, "unknown-code", "There is no such link code."};
        case LinkOutcome::UsedCode:
            throw ApiError{http::status::gone, "code-used", "This link code has been used."};
        case LinkOutcome::ExpiredCode:
            throw ApiError{http::status::gone, "code-expired", "This link code has expired."};
        case LinkOutcome::WrongSecret:
            break;
    }
    throw ApiError{http::status::unauthorized, "wrong-secret",
                   "This device is known with another secret."};
}

Json MakeLinkCode(Api& api, Call& call) {
    api.Authenticate(call);
    const auto code = RandomLinkCode();
    const auto expiresAt = api.Now() + api.settings().linkCodeSeconds;
    api.storage().AddLinkCode(call.accountId, Sha256Hex(code), expiresAt);
    return {{"code", code}, {"expires_at", expiresAt}};
}

Json ShowAccount(Api& api, Call& call) {
    api.Authenticate(call);
    const auto name = api.storage().AccountName(call.accountId);
    if (!name) throw ApiError{http::status::not_found, "no-account", "The account is gone."};
    return {{"account_id", call.accountId}, {"name", *name}};
}

Json RenameAccount(Api& api, Call& call) {
    api.Authenticate(call);
    const auto body = Api::JsonBody(call);
    const auto& name = Api::StringField(body, "name");
    if (auto problem = DisplayNameProblem(name))
        throw ApiError{http::status::unprocessable_entity, "bad-name", *problem};
    api.storage().SetAccountName(call.accountId, name);
    return {{"name", name}};
}

}  // namespace service
