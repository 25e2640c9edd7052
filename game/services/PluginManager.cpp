/*
 * Connects the game to its local score book, the screens that show it and the rewarded video.
 * Awake gives the book its store, registers this object as the data manager's leaderboard sink and
 * wraps the screens it finds; Start then signs in. Posts reach the book only when signed in and
 * outside the development environment. A screen missing from the scene leaves its pointer null,
 * and the method that would open it returns early.
 */
#include "game/services/PluginManager.h"

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/core/BigInteger.h"
#include "game/screens/ViewManager.h"
#include "game/services/ServiceScreens.h"
#include "game/services/VideoStandIn.h"
#include "game/state/DataManager.h"

namespace tarvolin {

// Constructor and destructor are defined here because the unique_ptr members need the complete
// view types, which the header only forward-declares.
PluginManager::PluginManager() = default;
PluginManager::~PluginManager() = default;

bool PluginManager::Silent() const {
    // The development environment keeps the services quiet, as on the authors' desktop.
    return runtime().platform && runtime().platform->IsDevelopmentEnvironment();
}

void PluginManager::Awake() {
    // Replaces the storeless book made at construction. The new one starts signed out, so signing
    // in has to come after this.
    gamesService_ = LocalGamesService(runtime().preferences);
    DataManager::instance().SetLeaderboardSink(this);
    // The stand-ins' screens, when the scene has them.
    if (engine::Node* canvas = scene().TryFind("MainCanvas")) {
        if (engine::Node* root = canvas->TryFind("LeaderboardServiceView"))
            leaderboardView_ = std::make_unique<GamesServiceView>(*root);
        if (engine::Node* root = canvas->TryFind("AchievementsServiceView"))
            achievementsView_ = std::make_unique<GamesServiceView>(*root);
        if (engine::Node* root = canvas->TryFind("RewardedVideoView"))
            videoView_ = std::make_unique<VideoStandIn>(*root);
    }
}

void PluginManager::Start() { Login(); }

void PluginManager::Update(float dt) {
    if (videoView_) videoView_->Tick(dt);
}

void PluginManager::OnDestroy() {
    // Clears the sink so the data manager is not left with a pointer to a destroyed object.
    if (DataManager::exists()) DataManager::instance().SetLeaderboardSink(nullptr);
}

// Games service.

void PluginManager::Login(Callback nextAction) {
    // nextAction is dropped, not run, when the services are quiet or the player is already signed
    // in.
    if (Silent() || gamesService_.signedIn()) return;
    const bool success = gamesService_.SignIn();
    if (success && nextAction) nextAction();
    if (runtime().log)
        runtime().log->Info(std::string("result social login : ") + (success ? "True" : "False"));
}

void PluginManager::PostLeaderboard(std::string_view id, int64_t point) {
    // A score posted while signed out is discarded, not queued.
    if (Silent() || !gamesService_.signedIn()) return;
    gamesService_.ReportScore(id, point);
}

void PluginManager::PostAchievements(std::string_view achievementsId) {
    if (Silent() || !gamesService_.signedIn()) return;
    gamesService_.ReportAchievement(achievementsId);
}

void PluginManager::OpenLeaderboard() {
    if (Silent()) return;
    if (!gamesService_.signedIn()) {
        // Login calls back into this method once signedIn() is true, so the second pass goes on to
        // the rows instead of looping.
        Login(Callback::Of<&PluginManager::OpenLeaderboard>(this));
        return;
    }
    if (!leaderboardView_) return;
    std::vector<GamesServiceView::Row> rows;
    for (const GamesServiceEntry& board : LocalGamesService::kLeaderboards)
        rows.push_back({std::string(board.name), BigInteger(BestScore(board.id)).ToComma(), true});
    leaderboardView_->Show(rows);
}

void PluginManager::OpenAchievements() {
    if (Silent()) return;
    if (!gamesService_.signedIn()) {
        Login(Callback::Of<&PluginManager::OpenAchievements>(this));
        return;
    }
    if (!achievementsView_) return;
    std::vector<GamesServiceView::Row> rows;
    for (const GamesServiceEntry& achievement : LocalGamesService::kAchievements) {
        const bool unlocked = Unlocked(achievement.id);
        rows.push_back({std::string(achievement.name), unlocked ? "달성" : "미달성", unlocked});
    }
    achievementsView_->Show(rows);
}

// Rewarded video.

void PluginManager::ShowRewardedAd() {
    // A video is ready whenever none is playing.
    if (!videoView_ || videoView_->showing()) return;
    videoView_->Show([this](ShowResult result) { HandleShowResult(result); });
}

void PluginManager::HandleShowResult(ShowResult result) {
    // A skipped or failed video earns nothing. The view below is the game's own achievements
    // screen from ViewManager, not achievementsView_, which lists the service's achievements.
    if (result != ShowResult::Finished) return;
    if (AchievementsView* view = ViewManager::instance().achievementsView.get())
        view->OnVideoRewardPopupOpen();
}

}  // namespace tarvolin
