#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/LocalDateTime.h"

#include "game/core/Singleton.h"
#include "game/state/LeaderboardSink.h"

namespace tarvolin {

// The facade of the platform services: games service, sharing, analytics, rewarded video.
// On the desktop the games service is a local score book in the preferences store (the best
// value of each leaderboard and the achievements unlocked), analytics events are JSON lines in
// the data folder, and a shared screenshot is a PNG file there.
class PluginManager : public Singleton<PluginManager>, public LeaderboardSink {
public:
    static constexpr const char* kTypeName = "PluginManager";

    void Awake() override;
    void OnDestroy() override;

    void PostLeaderboard(std::string_view id, int64_t point) override;
    void PostAchievements(std::string_view achievementsId) override;

    void PostGameStartEvent();
    void PostItemUseEvent(int num);
    void ShareScreenshotWithText(const std::string& text);
    void Share(const std::string& shareText, const std::filesystem::path& imagePath,
               const std::string& url, const std::string& subject);

    // "QZV_yyyy_MM_dd_HHmmss.png" for a moment of local time.
    static std::string ScreenshotFileName(const engine::LocalDateTime& at);
    std::string ScreenshotName = "screenshot.png";

    // The local score book.
    int64_t BestScore(std::string_view id) const;
    bool Unlocked(std::string_view achievementsId) const;

private:
    void PostEvent(const std::string& name, const std::string& parameter);

    static std::string ScoreKey(std::string_view id) { return "scorebook.leaderboard." + std::string(id); }
    static std::string AchievementKey(std::string_view id) { return "scorebook.achievement." + std::string(id); }
};

}  // namespace tarvolin
