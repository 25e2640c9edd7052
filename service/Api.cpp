#include "service/Api.h"

#include <chrono>
#include <iostream>
#include <vector>

#include "service/Crypto.h"
#include "service/SqliteDb.h"
#include "service/Text.h"

namespace service {

namespace {

// JSON deeper than this is no request of ours; refused before the parser sees it.
constexpr std::size_t kMaxJsonDepth = 16;

struct Route {
    http::verb method;
    std::function<Response(Api&, Call&)> run;
};

// Wraps a route that answers a plain JSON body.
template <class F>
std::function<Response(Api&, Call&)> Plain(F f) {
    return [f](Api& api, Call& call) {
        return JsonResponse(http::status::ok, f(api, call), call.request.version(),
                            call.request.keep_alive());
    };
}

std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        const auto end = path.find('/');
        out.push_back(path.substr(0, end));
        path = end == std::string_view::npos ? std::string_view() : path.substr(end);
    }
    return out;
}

// The routes at `path`, by method; empty for a path the service does not have.
std::vector<Route> RoutesAt(std::string_view path) {
    if (path == "/healthz")
        return {{http::verb::get, Plain([](Api&, Call&) { return Json{{"status", "ok"}}; })}};
    if (path == "/v1/session/device") return {{http::verb::post, Plain(SignInDevice)}};
    if (path == "/v1/session/link") return {{http::verb::post, Plain(SignInWithLinkCode)}};
    if (path == "/v1/link-code") return {{http::verb::post, Plain(MakeLinkCode)}};
    if (path == "/v1/account") return {{http::verb::get, Plain(ShowAccount)}};
    if (path == "/v1/account/name") return {{http::verb::put, Plain(RenameAccount)}};
    if (path == "/v1/save") return {{http::verb::get, ReadSave}, {http::verb::put, WriteSave}};
    if (path == "/v1/achievements") return {{http::verb::get, Plain(ListAchievements)}};
    if (path == "/v1/events") return {{http::verb::post, Plain(PostEvents)}};

    const auto parts = Segments(path);
    if (parts.size() == 3 && parts[0] == "v1" && parts[1] == "achievements") {
        const std::string id(parts[2]);
        return {{http::verb::put,
                 Plain([id](Api& api, Call& call) { return UnlockAchievement(api, call, id); })}};
    }
    if ((parts.size() == 3 || (parts.size() == 4 && parts[3] == "scores")) && parts[0] == "v1" &&
        parts[1] == "leaderboards") {
        const auto board = BoardFromId(parts[2]);
        if (!board) {
            // A known shape with an unknown board: the board is what is missing.
            return {{http::verb::unknown, [](Api&, Call&) -> Response {
                         throw ApiError{http::status::not_found, "unknown-board",
                                        "There is no such leaderboard."};
                     }}};
        }
        if (parts.size() == 4)
            return {{http::verb::post, Plain([b = *board](Api& api, Call& call) {
                         return PostScore(api, call, b);
                     })}};
        return {{http::verb::get,
                 Plain([b = *board](Api& api, Call& call) { return ReadBoard(api, call, b); })}};
    }
    return {};
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out.push_back(' ');
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Response JsonResponse(http::status status, const Json& body, unsigned version, bool keepAlive) {
    Response response{status, version};
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    response.body() = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    response.keep_alive(keepAlive);
    response.prepare_payload();
    return response;
}

Response ErrorResponse(http::status status, std::string_view error, std::string_view reason,
                       unsigned version) {
    return JsonResponse(status, Json{{"error", error}, {"reason", reason}}, version, false);
}

std::optional<std::string> Call::QueryValue(std::string_view name) const {
    std::string_view rest = query;
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const auto pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto equals = pair.find('=');
        if (PercentDecoded(pair.substr(0, equals)) != name) continue;
        return equals == std::string_view::npos ? std::string()
                                                : PercentDecoded(pair.substr(equals + 1));
    }
    return std::nullopt;
}

Api::Api(Storage& storage, ApiSettings settings, Clock clock)
    : storage_(storage), settings_(settings), clock_(std::move(clock)) {}

Response Api::Handle(const Request& request) {
    const std::string_view target(request.target().data(), request.target().size());
    const auto mark = target.find('?');
    Call call{request,
              target.substr(0, mark),
              mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1),
              {}};
    const bool keepAlive = request.keep_alive();
    try {
        const auto routes = RoutesAt(call.path);
        if (routes.empty())
            throw ApiError{http::status::not_found, "not-found", "There is nothing at this path."};
        std::string allowed;
        for (const auto& route : routes) {
            if (route.method == request.method() || route.method == http::verb::unknown)
                return route.run(*this, call);
            allowed += (allowed.empty() ? "" : ", ") + std::string(http::to_string(route.method));
        }
        auto refusal = JsonResponse(http::status::method_not_allowed,
                                    Json{{"error", "method-not-allowed"},
                                         {"reason", "This path takes " + allowed + " only."}},
                                    request.version(), keepAlive);
        refusal.set(http::field::allow, allowed);
        return refusal;
    } catch (const ApiError& refusal) {
        return JsonResponse(refusal.status,
                            Json{{"error", refusal.error}, {"reason", refusal.reason}},
                            request.version(), keepAlive);
    } catch (const std::exception& failure) {
        // The detail goes to the service's log only: a client never sees SQL or internals.
        std::cerr << "tarvolin-service: " << request.method_string() << ' ' << call.path << ": "
                  << failure.what() << std::endl;
        const bool storage = dynamic_cast<const StorageError*>(&failure) != nullptr;
        return JsonResponse(
            storage ? http::status::service_unavailable : http::status::internal_server_error,
            Json{{"error", storage ? "storage-unavailable" : "internal"},
                 {"reason", "The service could not complete the request; try again later."}},
            request.version(), false);
    }
}

void Api::Authenticate(Call& call) {
    const auto header = call.request[http::field::authorization];
    constexpr std::string_view kBearer = "Bearer ";
    if (header.empty())
        throw ApiError{http::status::unauthorized, "no-token", "Sign in first: no token was sent."};
    const std::string_view value(header.data(), header.size());
    if (value.substr(0, kBearer.size()) != kBearer || !IsHex(value.substr(kBearer.size()), 64))
        throw ApiError{http::status::unauthorized, "bad-token", "The token is not valid."};
    const auto session = storage_.FindSession(Sha256Hex(ToLower(value.substr(kBearer.size()))));
    if (!session)
        throw ApiError{http::status::unauthorized, "bad-token", "The token is not valid."};
    if (Now() >= session->expiresAt)
        throw ApiError{http::status::unauthorized, "token-expired",
                       "The session has expired: sign in again."};
    call.accountId = session->accountId;
}

Json Api::JsonBody(const Call& call) {
    const auto& text = call.request.body();
    if (JsonNestingDepth(text) > kMaxJsonDepth)
        throw ApiError{http::status::bad_request, "bad-json", "The body is nested too deeply."};
    Json body = Json::parse(text, nullptr, false);
    if (body.is_discarded())
        throw ApiError{http::status::bad_request, "bad-json", "The body is not valid JSON."};
    if (!body.is_object())
        throw ApiError{http::status::bad_request, "bad-json", "The body is not a JSON object."};
    return body;
}

const std::string& Api::StringField(const Json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || !found->is_string())
        throw ApiError{http::status::bad_request, "bad-field",
                       std::string("The field \"") + name + "\" must be a string."};
    return found->get_ref<const std::string&>();
}

}  // namespace service
