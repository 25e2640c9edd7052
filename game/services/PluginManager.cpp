#include "game/services/PluginManager.h"

#include <charconv>

#include "engine/Preferences.h"
#include "engine/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/state/DataManager.h"

namespace tarvolin {
namespace {
bool ServicesSilent(const engine::Runtime& runtime) {
    // The development environment keeps the services quiet, as on the authors' desktop.
    return runtime.platform && runtime.platform->IsDevelopmentEnvironment();
}
}  // namespace

void PluginManager::Awake() { DataManager::instance().SetLeaderboardSink(this); }

void PluginManager::OnDestroy() {
    if (DataManager::exists()) DataManager::instance().SetLeaderboardSink(nullptr);
}

int64_t PluginManager::BestScore(std::string_view id) const {
    const engine::Preferences* store = runtime().preferences;
    if (!store) return 0;
    // Scores are kept as text: a 64-bit value does not fit the store's integers.
    const std::string text = store->GetString(ScoreKey(id), "0");
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool PluginManager::Unlocked(std::string_view achievementsId) const {
    const engine::Preferences* store = runtime().preferences;
    return store && store->GetInt(AchievementKey(achievementsId), 0) == 1;
}

void PluginManager::PostLeaderboard(std::string_view id, int64_t point) {
    engine::Preferences* store = runtime().preferences;
    if (!store || ServicesSilent(runtime()) || point <= BestScore(id)) return;
    store->SetString(ScoreKey(id), std::to_string(point));
}

void PluginManager::PostAchievements(std::string_view achievementsId) {
    engine::Preferences* store = runtime().preferences;
    if (!store || ServicesSilent(runtime()) || Unlocked(achievementsId)) return;
    store->SetInt(AchievementKey(achievementsId), 1);
}

}  // namespace tarvolin
