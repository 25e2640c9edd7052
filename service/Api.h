#pragma once

#include <boost/beast/http.hpp>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "service/Storage.h"

namespace service {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Json = nlohmann::json;

// Seconds since 1970 on the service's clock.
using Clock = std::function<std::int64_t()>;
std::int64_t SystemSeconds();

struct ApiSettings {
    std::int64_t sessionSeconds = 30 * 24 * 3600;
    std::int64_t linkCodeSeconds = 10 * 60;
};

// A refusal: its status and the error body's short code and sentence.
struct ApiError {
    http::status status;
    std::string error;
    std::string reason;
};

// A JSON error body with its status, for refusals made before a request reaches the routes.
Response ErrorResponse(http::status status, std::string_view error, std::string_view reason,
                       unsigned version = 11);

// What a route gets: the request, its account (when signed in) and the service's parts.
struct Call {
    const Request& request;
    std::string_view path;
    std::string_view query;
    std::string accountId;  // empty until Authenticate

    // The value of query parameter `name`, percent-decoded; nothing when absent.
    std::optional<std::string> QueryValue(std::string_view name) const;
};

// The routes of the service over one storage. Handle never throws: every failure is an
// answer with a JSON body, and a database failure is logged and answered 503 without detail.
class Api {
public:
    Api(Storage& storage, ApiSettings settings, Clock clock);

    Response Handle(const Request& request);

    // The routes' shared steps; each throws ApiError to refuse.
    void Authenticate(Call& call);
    static Json JsonBody(const Call& call);
    static const std::string& StringField(const Json& body, const char* name);

    Storage& storage() { return storage_; }
    const ApiSettings& settings() const { return settings_; }
    std::int64_t Now() const { return clock_(); }

private:
    Storage& storage_;
    ApiSettings settings_;
    Clock clock_;
};

// The routes, by area; each answers the JSON body of a 200, or throws ApiError.
Json SignInDevice(Api& api, Call& call);
Json SignInWithLinkCode(Api& api, Call& call);
Json MakeLinkCode(Api& api, Call& call);
Json ShowAccount(Api& api, Call& call);
Json RenameAccount(Api& api, Call& call);
// The save routes set their own headers (ETag), so they answer whole responses.
Response ReadSave(Api& api, Call& call);
Response WriteSave(Api& api, Call& call);
Json PostScore(Api& api, Call& call, Board board);
Json ReadBoard(Api& api, Call& call, Board board);
Json UnlockAchievement(Api& api, Call& call, std::string_view id);
Json ListAchievements(Api& api, Call& call);
Json PostEvents(Api& api, Call& call);

// A response with a JSON body that is always valid UTF-8 (bad bytes become U+FFFD).
Response JsonResponse(http::status status, const Json& body, unsigned version, bool keepAlive);

}  // namespace service
