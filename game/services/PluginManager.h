#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalDateTime.h"
#include "game/core/Singleton.h"
#include "game/services/LocalGamesService.h"
#include "game/state/LeaderboardSink.h"
#include "game/widgets/Callback.h"

namespace tarvolin {

class GamesServiceView;
class VideoStandIn;

// The facade of the platform services: games service, sharing, analytics, rewarded video.
// On the desktop the games service is a local score book in the preferences store with screens
// the game draws, analytics events are JSON lines in the data folder, a share puts its text on
// the clipboard (a shared screenshot is a PNG file in the data folder), and the rewarded video
// is a skippable countdown.
class PluginManager : public Singleton<PluginManager>, public LeaderboardSink {
public:
    static constexpr const char* kTypeName = "PluginManager";
    // Past this the analytics file moves to analytics.jsonl.old and starts again.
    static constexpr std::uintmax_t kAnalyticsFileBytes = 1024 * 1024;

    PluginManager();
    ~PluginManager() override;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Games service.
    void Login(Callback nextAction = {});
    void PostLeaderboard(std::string_view id, int64_t point) override;
    void PostAchievements(std::string_view achievementsId) override;
    void OpenAchievements();
    void OpenLeaderboard();

    // Analytics.
    void PostGameStartEvent();
    void PostItemUseEvent(int num);

    // Sharing.
    void ShareLink(const std::string& url);
    void ShareScreenshotWithText(const std::string& text);
    void Share(const std::string& shareText, const std::filesystem::path& imagePath,
               const std::string& url, const std::string& subject);

    // Rewarded video.
    enum class ShowResult { Finished, Skipped, Failed };
    void ShowRewardedAd();
    void HandleShowResult(ShowResult result);

    // "QZV_yyyy_MM_dd_HHmmss.png" for a moment of local time.
    static std::string ScreenshotFileName(const engine::LocalDateTime& at);
    std::string ScreenshotName = "screenshot.png";

    // The local score book.
    int64_t BestScore(std::string_view id) const { return gamesService_.BestScore(id); }
    bool Unlocked(std::string_view achievementsId) const {
        return gamesService_.Unlocked(achievementsId);
    }
    bool signedIn() const { return gamesService_.signedIn(); }

    // The screens the desktop stand-ins draw; null in a scene without them.
    GamesServiceView* leaderboardView() const { return leaderboardView_.get(); }
    GamesServiceView* achievementsView() const { return achievementsView_.get(); }
    VideoStandIn* videoView() const { return videoView_.get(); }

private:
    bool Silent() const;
    void PostEvent(const std::string& name, const std::string& parameter);
    void CopyToClipboard(const std::string& text);

    LocalGamesService gamesService_;
    std::unique_ptr<GamesServiceView> leaderboardView_;
    std::unique_ptr<GamesServiceView> achievementsView_;
    std::unique_ptr<VideoStandIn> videoView_;
};

}  // namespace tarvolin
