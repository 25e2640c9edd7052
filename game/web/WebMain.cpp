// The game in a browser page: the same run as on the desktop, stepped once per animation frame,
// with the save folder kept in the browser's IndexedDB.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Application.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/web/BrowserHost.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "game/GameRun.h"
#include "game/GameSession.h"
#include "game/StartupSplash.h"
#include "game/screens/ShownState.h"
#include "game/web/WebRecords.h"

namespace {

// The game's data folder, kept in IndexedDB. The assets and the made sounds are where the page's
// data file puts them (game/web/WebPage.cmake), the fonts where the desktop finds Debian's.
constexpr const char* kSaveFolder = "/save";
constexpr const char* kAssetFolder = "/tarvolin/assets";
// How often the page hears the game's frame cost, in frames.
constexpr std::size_t kFramesPerWorkReport = 100;

class WebGame {
public:
    // A frame of the page: waits for the saved folder, then plays.
    bool Frame() {
        if (over_) return false;
        if (!mounted_) return true;
        try {
            if (!run_) Begin();
            const bool more = run_->Step();
            if (!reportedFirstFrame_) {
                reportedFirstFrame_ = true;
                engine::web::ReportToPage("ready");
            }
            ReportChanges();
            ReportFrameWork();
            StoreIfSaved();
            if (!more) End();
            return more;
        } catch (const std::exception& e) {
            Stop(e.what());
            return false;
        }
    }

    void Mounted(bool lasting) {
        // Information, not an error, and no report: the page says it to the player itself.
        if (!lasting)
            std::cout << "this browser keeps no storage; progress lasts for this visit only\n";
        mounted_ = true;
    }

    void PageHidden() {
        if (!run_) return;
        try {
            run_->SaveNow();
        } catch (const std::exception& e) {
            std::cerr << "tarvolin: cannot save: " << e.what() << "\n";
        }
        StoreWithReport();
    }

    // What the page's tests ask of a part of the screens (a path under the canvas, as the
    // desktop's --press takes it) and of the game's clock: where the part shows, in canvas
    // pixels from the top left, whether it shows, its text and picture; the scene's time and
    // frames.
    std::string Probe(const std::string& path) const {
        nlohmann::json probe{{"found", false}};
        if (!run_) return probe.dump();
        const tarvolin::GameSession& session = run_->session();
        const engine::Runtime& runtime = session.runtime();
        probe["time"] = runtime.time.time;
        probe["frames"] = runtime.time.frameCount;
        probe["canvas"] = {runtime.referenceSize.x, runtime.referenceSize.y};
        const engine::Node* canvas = session.scene().root().TryFind("MainCanvas");
        const engine::Node* node = canvas && !path.empty() ? canvas->TryFindPath(path) : nullptr;
        if (!node) return probe.dump();
        const engine::Rect world = node->WorldRect();
        const engine::Vec2 low = session.scene().WorldToScreen({world.x, world.y});
        const engine::Vec2 high =
            session.scene().WorldToScreen({world.x + world.w, world.y + world.h});
        probe["found"] = true;
        probe["shown"] = node->activeInHierarchy();
        probe["x"] = (low.x + high.x) / 2;
        probe["y"] = runtime.referenceSize.y - (low.y + high.y) / 2;
        probe["w"] = high.x - low.x;
        probe["h"] = high.y - low.y;
        if (const auto* text = node->GetComponent<engine::Text>()) probe["text"] = text->text();
        if (const auto* image = node->GetComponent<engine::Image>())
            probe["sprite"] = image->sprite();
        return probe.dump();
    }

    // Nothing plays while nobody sees it: the rules have no play while away.
    void PageVisible(bool visible) {
        if (run_) run_->SetPaused(!visible);
    }

    // The run ends for good before the page imports records: its quit save made, the store and
    // its lock closed, and no frame starts it again before the page reloads. The folder is stored
    // by the import, once: a store under way while the store's files close can fail.
    void FinishForRecords() {
        over_ = true;
        if (!run_) return;
        try {
            if (run_->Finish() != 0) engine::web::ReportToPage("ended", R"({"failed":true})");
        } catch (const std::exception& e) {
            std::cerr << "tarvolin: " << e.what() << "\n";
        }
        run_.reset();
    }

private:
    void Begin() {
        tarvolin::GameOptions options;
        options.dataDir = kSaveFolder;
        options.assetRoots = {kAssetFolder};
        run_ = std::make_unique<tarvolin::GameRun>(
            options, [](const engine::Resources& resources, engine::Log& log) {
                engine::SdlBackend::Options sdl;
                sdl.resources = &resources;
                sdl.log = &log;
                auto backend = std::make_unique<engine::SdlBackend>(sdl);
                tarvolin::ShowStartupSplash(*backend);
                return backend;
            });
        run_->Start();
        storedCommits_ = run_->commitCount();
        engine::web::StoreLastingFolder();
    }

    // What the page follows: each press the game took, the screen in front, the tutorial page,
    // steel and touches.
    void ReportChanges() {
        for (const long taken = run_->pressesTaken(); reportedPresses_ < taken; ++reportedPresses_)
            engine::web::ReportToPage("tap");
        tarvolin::ShownState now = tarvolin::ReadShownState();
        if (now == shown_ && reportedState_) return;
        reportedState_ = true;
        shown_ = std::move(now);
        engine::web::ReportToPage("state", shown_.Json());
    }

    // The game's own cost per frame, now and then: the page's figure of how hard the game works.
    void ReportFrameWork() {
        const engine::FrameWorkStats& work = run_->frameWork();
        if (work.count() == 0 || work.count() % kFramesPerWorkReport != 0) return;
        char json[128];
        std::snprintf(json, sizeof json, R"({"frames":%zu,"medianMs":%.3f,"p95Ms":%.3f})",
                      work.count(), work.Quantile(0.5) * 1000, work.Quantile(0.95) * 1000);
        engine::web::ReportToPage("frames", json);
    }

    // Every committed save goes on to IndexedDB, so a closed tab loses at most one save period.
    void StoreIfSaved() {
        if (run_->commitCount() == storedCommits_) return;
        storedCommits_ = run_->commitCount();
        StoreWithReport();
    }

    // The page hears of the save once IndexedDB holds it, with the counters it holds: those of
    // the store, not of the game, which may have gone on since its last save.
    void StoreWithReport() { engine::web::StoreLastingFolder(SavedReport()); }

    std::string SavedReport(const std::string& more = "") const {
        const tarvolin::ShownState saved = tarvolin::ReadSavedState(run_->store());
        return R"({"steel":")" + saved.steel + R"(","touches":")" + saved.touches + '"' + more +
               "}";
    }

    // The player quit: the quit save made, the run closed (its store, sound and lock), then the
    // folder stored; the page shows its ended page once IndexedDB holds the quit save.
    void End() {
        const int status = run_->Finish();
        const std::string report =
            SavedReport(status != 0 ? R"(,"quit":true,"failed":true)" : R"(,"quit":true)");
        run_.reset();
        over_ = true;
        engine::web::StoreLastingFolder(report);
    }

    void Stop(const std::string& why) {
        std::cerr << "tarvolin: " << why << "\n";
        engine::web::ReportToPage("ended", R"({"failed":true})");
        if (run_) {
            try {
                run_->Finish();
            } catch (const std::exception&) {
            }
            engine::web::StoreLastingFolder();
        }
    }

    bool mounted_ = false;
    bool over_ = false;
    bool reportedFirstFrame_ = false;
    bool reportedState_ = false;
    long reportedPresses_ = 0;
    tarvolin::ShownState shown_;
    long storedCommits_ = 0;
    std::unique_ptr<tarvolin::GameRun> run_;
};

WebGame& TheGame() {
    // Lives as long as the page: the browser calls back into it after main has returned.
    static WebGame game;
    return game;
}

}  // namespace

extern "C" {
// The page's tests read the screens through this (Module.ccall("tarvolin_probe", ...)).
EMSCRIPTEN_KEEPALIVE const char* tarvolin_probe(const char* path) {
    static std::string answer;
    answer = TheGame().Probe(path ? path : "");
    return answer.c_str();
}
}

int main() {
    engine::web::RouteBrowserBackToBackKey();
    engine::web::OnPageHidden([] { TheGame().PageHidden(); });
    engine::web::OnPageVisibility([](bool visible) { TheGame().PageVisible(visible); });
    engine::web::WatchPage();
    tarvolin::web::ServeRecordsToPage(kSaveFolder,
                                      {.saveNow = [] { TheGame().PageHidden(); },
                                       .finish = [] { TheGame().FinishForRecords(); }});
    engine::web::MountLastingFolder(kSaveFolder, [](bool lasting) {
        tarvolin::web::InspectLoadedFolder();
        TheGame().Mounted(lasting);
    });
    engine::web::RunEveryAnimationFrame([] { return TheGame().Frame(); });
    return 0;
}
