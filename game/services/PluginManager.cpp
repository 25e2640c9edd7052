#include "game/services/PluginManager.h"

#include <charconv>
#include <cstdio>
#include <fstream>

#include "engine/Preferences.h"
#include "engine/Runtime.h"
#include "engine/platform/Log.h"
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

namespace tarvolin {

void PluginManager::PostGameStartEvent() { PostEvent("GameStart", "start"); }

void PluginManager::PostItemUseEvent(int num) {
    PostEvent("Item" + std::to_string(num), "item" + std::to_string(num));
}

void PluginManager::PostEvent(const std::string& name, const std::string& parameter) {
    const std::filesystem::path& folder = runtime().dataFolder;
    if (folder.empty()) return;
    // One event a line, so the file can be read while the game still appends to it.
    std::ofstream out(folder / "analytics.jsonl", std::ios::app);
    if (!out) return;
    const engine::LocalDateTime now = runtime().platform ? runtime().platform->LocalNow() : engine::LocalDateTime{};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    out << R"({"time":")" << stamp << R"(","event":")" << name << R"(","parameters":{")" << parameter
        << R"(":1}})" << '\n';
}

std::string PluginManager::ScreenshotFileName(const engine::LocalDateTime& at) {
    char name[40];
    std::snprintf(name, sizeof name, "QZV_%04d_%02d_%02d_%02d%02d%02d.png", at.year, at.month, at.day,
                  at.hour, at.minute, at.second);
    return name;
}

void PluginManager::ShareScreenshotWithText(const std::string& text) {
    const engine::LocalDateTime now = runtime().platform ? runtime().platform->LocalNow() : engine::LocalDateTime{};
    ScreenshotName = ScreenshotFileName(now);
    const std::filesystem::path image = runtime().dataFolder / ScreenshotName;
    if (!runtime().dataFolder.empty()) runtime().CaptureScreenshot(image);
    Share(text, image, "", "");
}

void PluginManager::Share(const std::string& shareText, const std::filesystem::path& imagePath,
                          const std::string&, const std::string&) {
    if (ServicesSilent(runtime())) return;
    // The desktop has no share sheet: the picture stays in the data folder and the log says where.
    if (runtime().log)
        runtime().log->Info("screenshot saved to " + imagePath.string() +
                            (shareText.empty() ? "" : " (" + shareText + ")"));
}

}  // namespace tarvolin
