#include "game/state/LeaderboardSink.h"
#include "service/Api.h"

namespace service {

namespace {

using Sink = tarvolin::LeaderboardSink;

bool KnownAchievement(std::string_view id) {
    if (id == Sink::kTouchAchievement || id == Sink::kSteelAchievement) return true;
    for (auto item : Sink::kItemAchievements)
        if (id == item) return true;
    return false;
}

}  // namespace

Json UnlockAchievement(Api& api, Call& call, std::string_view id) {
    api.Authenticate(call);
    if (!KnownAchievement(id))
        throw ApiError{http::status::not_found, "unknown-achievement",
                       "There is no such achievement."};
    const bool fresh = api.storage().UnlockAchievement(call.accountId, std::string(id), api.Now());
    return {{"id", id}, {"unlocked", true}, {"new", fresh}};
}

Json ListAchievements(Api& api, Call& call) {
    api.Authenticate(call);
    Json list = Json::array();
    for (const auto& achievement : api.storage().Achievements(call.accountId))
        list.push_back({{"id", achievement.id}, {"unlocked_at", achievement.unlockedAt}});
    return {{"achievements", std::move(list)}};
}

}  // namespace service
