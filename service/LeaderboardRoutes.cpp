#include <charconv>

#include "service/Api.h"
#include "service/Text.h"

namespace service {

namespace {

constexpr int kDefaultLimit = 10;
constexpr int kMaxLimit = 100;

// A score as JSON gives it: decimal text, or a whole number that is not negative.
std::string ScoreOf(const Json& body) {
    const auto found = body.find("score");
    std::string text;
    if (found != body.end() && found->is_number_unsigned())
        text = std::to_string(found->get<std::uint64_t>());
    else if (found != body.end() && found->is_string())
        text = found->get<std::string>();
    if (!IsScore(text))
        throw ApiError{http::status::bad_request, "bad-score",
                       "The score must be a whole number from 0, as decimal text without leading "
                       "zeros."};
    return text;
}

int LimitOf(const Call& call) {
    const auto text = call.QueryValue("limit");
    if (!text) return kDefaultLimit;
    int limit = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), limit);
    if (text->empty() || error != std::errc() || end != text->data() + text->size() || limit < 1 ||
        limit > kMaxLimit)
        throw ApiError{http::status::bad_request, "bad-limit", "limit must be from 1 to 100."};
    return limit;
}

Json Place(const RankedScore& place) {
    return {{"rank", place.rank}, {"name", place.name}, {"score", place.score}};
}

}  // namespace

Json PostScore(Api& api, Call& call, Board board) {
    api.Authenticate(call);
    const auto score = ScoreOf(Api::JsonBody(call));
    const auto result = api.storage().PostScore(board, call.accountId, score, api.Now());
    if (result.outcome == ScoreOutcome::AboveSave)
        throw ApiError{
            http::status::conflict, "above-save",
            "The score is above what this account's cloud save holds (" + result.limit + ")."};
    return {{"best", result.best}, {"rank", result.rank}};
}

Json ReadBoard(Api& api, Call& call, Board board) {
    api.Authenticate(call);
    const int limit = LimitOf(call);
    const auto around = call.QueryValue("around");
    if (around && *around != "me")
        throw ApiError{http::status::bad_request, "bad-around", "around takes only \"me\"."};
    const auto page = api.storage().Leaderboard(board, call.accountId, limit, around.has_value());
    Json top = Json::array();
    for (const auto& place : page.top) top.push_back(Place(place));
    Json near = Json::array();
    for (const auto& place : page.around) near.push_back(Place(place));
    return {{"board", BoardId(board)},
            {"top", std::move(top)},
            {"around", std::move(near)},
            {"me", page.me ? Place(*page.me) : Json(nullptr)}};
}

}  // namespace service
