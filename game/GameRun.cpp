#include "game/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/app/Application.h"
#include "engine/backend/Backend.h"
#include "engine/platform/AddressSanitizer.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Log.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/Resources.h"
#include "game/GameSession.h"
#include "game/RecordedRun.h"
#include "game/state/DataManager.h"
#include "game/state/UserData.h"

namespace tarvolin {

GameRun::GameRun(const GameOptions& options, const BackendFactory& makeBackend)
    : options_(options) {
    engine::DataFolder folder =
        engine::DataFolder::Resolve(options.dataDir, engine::DataFolder::ProcessEnvironment);
    folder.Create();
    dataFolder_ = folder.path();
    // Held until the game has made its quit save: a second copy on this folder is refused.
    lock_ = std::make_unique<engine::DataFolderLock>(dataFolder_);
    log_ = std::make_unique<engine::Log>(engine::Log::Options{.file = folder.File("tarvolin.log")});
    log_->Info("Tarvolin " + std::string(TARVOLIN_VERSION) + ", data in " + dataFolder_.string());
    try {
        preferences_ = std::make_unique<engine::SqlitePreferences>(dataFolder_);
    } catch (const engine::PreferencesError& e) {
        // Nothing is changed: the store is left as it is for the records tool, whose copies
        // (kept in a file of their own) bring the progress back.
        const std::string folder = dataFolder_.string();
        throw engine::PreferencesError(
            std::string(e.what()) +
            "; the game does not start on it. `tarvolin-records --data-dir " + folder +
            " backups` lists the kept copies of the records, and `tarvolin-records " +
            "--data-dir " + folder +
            " restore ID` brings one back (the damaged store is set aside)");
    }
    backendResources_ = std::make_unique<engine::Resources>(options.assetRoots);
    backend_ = makeBackend(*backendResources_, *log_);
    recorded_ = std::make_unique<RecordedRun>(options);
    recorded_->Start(*preferences_);
    session_ = std::make_unique<GameSession>(recorded_->Apply(options), *backend_, *preferences_,
                                             *log_, dataFolder_);
    log_->Info("seed " + std::to_string(session_->random().seed()));
    session_->Boot();
}

GameRun::~GameRun() {
    // The session's scene uses the backend and the store: it goes first.
    session_.reset();
    backend_.reset();
}

int GameRun::Play() {
    engine::Application::InstallSignalHandlers();
    return Ended(session_->Run(recorded_->hook()));
}

void GameRun::Start() { session_->Start(recorded_->hook()); }

bool GameRun::Step() { return !finished_ && session_->Step(); }

void GameRun::SetPaused(bool paused) {
    if (!finished_) session_->SetPaused(paused);
}

int GameRun::Finish() { return finished_ ? status_ : Ended(session_->Finish()); }

int GameRun::Ended(long frames) {
    finished_ = true;
    recorded_->Finish(session_->random().seed(), frames);
    log_->Info("quit after " + std::to_string(frames) + " frames; " +
               engine::DescribeFrameWork(session_->application().frameWork()));
    if (const std::string& why = session_->runtime().stopReason; !why.empty()) {
        std::cerr << "tarvolin: the game stopped: " << why << "\n";
        return status_ = 1;
    }
    // The quit save is the last chance to keep this run's progress: its failure is the run's.
    if (DataManager::exists() && DataManager::instance().savesFailing()) {
        log_->Error("quit with saves failing: the progress since the last good save is lost");
        std::cerr << "tarvolin: the game could not save its progress (see "
                  << (dataFolder_ / "tarvolin.log").string() << ")\n";
        return status_ = 1;
    }
    return status_ = 0;
}

void GameRun::EndProcess(int status) {
    if (engine::kAddressSanitizer) {
        session_.reset();
        backend_.reset();
    }
    // Released, not destroyed: nothing of theirs lasts past the process. The files they hold
    // are closed first, so no store is left with a write-ahead log beside it.
    if (DataManager::exists()) DataManager::instance().CloseCopiesFile();
    static_cast<void>(session_.release());
    static_cast<void>(backend_.release());
    recorded_.reset();
    preferences_.reset();
    log_.reset();
    lock_.reset();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    if (engine::kAddressSanitizer) std::exit(status);
    std::_Exit(status);
}

void GameRun::SaveNow() {
    if (DataManager::exists() && DataManager::instance().loaded())
        DataManager::instance().userData().SaveData();
}

long GameRun::commitCount() const { return preferences_->commitCount(); }

const engine::Preferences& GameRun::store() const { return *preferences_; }

long GameRun::pressesTaken() const { return session_->scene().pressesTaken(); }

const engine::FrameWorkStats& GameRun::frameWork() const {
    return session_->application().frameWork();
}

}  // namespace tarvolin
