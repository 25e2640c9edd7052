// The game on SDL in windows whose shape is not the canvas's, pressed by fingers through SDL's
// own event queue (where SDL's renderer maps touches as they are queued): the finger that lands
// on the centre of a button must press that button, on every screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/platform/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "game/GameApp.h"
#include "game/GameSession.h"
#include "game/screens/ShownState.h"

namespace {

constexpr float kFrame = 1.0f / 40;

// A new player's game in a hidden window of its own on SDL's dummy video driver.
class FingerGame {
public:
    FingerGame(int width, int height)
        : window_{static_cast<float>(width), static_cast<float>(height)} {
        options_ = tarvolin::ParseGameOptions({});
        options_.seed = 3;
        resources_ = std::make_unique<engine::Resources>(options_.assetRoots);
        backend_ = std::make_unique<engine::SdlBackend>(
            engine::SdlBackend::Options{.width = width,
                                        .height = height,
                                        .hidden = true,
                                        .audio = false,
                                        .resources = resources_.get(),
                                        .log = &log_});
        session_ = std::make_unique<tarvolin::GameSession>(options_, *backend_, preferences_, log_);
        session_->Boot();
    }
    ~FingerGame() { session_.reset(); }

    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) {
            backend_->PollEvents(session_->runtime().input);
            session_->Frame(kFrame);
        }
    }

    // Runs frames until `done` holds, for at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40) && !done(); ++i) Seconds(kFrame);
        return done();
    }

    const engine::Node& Part(const std::string& path) {
        return session_->scene().Find("MainCanvas").FindPath(path);
    }

    // A finger down on the centre of the part as the window shows it, lifted a few frames later.
    void Touch(const std::string& path) {
        const engine::Vec2 canvas =
            session_->scene().WorldToScreen(Part(path).WorldRect().Center());
        TouchCanvas(canvas);
    }

    void TouchCanvas(engine::Vec2 canvas) {
        const engine::Vec2 at = engine::Letterbox::Fit(window_, session_->runtime().referenceSize)
                                    .CanvasToWindow(canvas);
        Finger(SDL_FINGERDOWN, at);
        Seconds(3 * kFrame);
        Finger(SDL_FINGERUP, at);
        Seconds(3 * kFrame);
    }

    // Touches `path` until `changed` holds: a screen may still be sliding in at the first touch.
    void Press(const std::string& path, const std::function<bool()>& changed) {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Touch(path);
            if (Until(changed, 1.0)) return;
        }
        ADD_FAILURE() << "a finger on " << path << " did not press it; screen "
                      << tarvolin::ReadShownState().Json();
    }

    static tarvolin::ShownState Shown() { return tarvolin::ReadShownState(); }
    static bool ScreenIs(const char* name) { return Shown().screen == name; }

private:
    void Finger(Uint32 type, engine::Vec2 window) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = window.x / window_.x;
        e.tfinger.y = window.y / window_.y;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    engine::Vec2 window_;
    tarvolin::GameOptions options_;
    engine::Log log_{engine::Log::Options{.file = {}, .toStderr = false, .capture = true}};
    engine::MemoryPreferences preferences_;
    std::unique_ptr<engine::Resources> resources_;
    std::unique_ptr<engine::SdlBackend> backend_;
    std::unique_ptr<tarvolin::GameSession> session_;
};

TEST(FingerE2eTest, AFingerPressesEveryScreensButtonsOnWindowsOfOtherShapes) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{900, 700}, Shape{390, 844}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        FingerGame game(shape.width, shape.height);
        ASSERT_TRUE(game.Until([] { return FingerGame::Shown().tutorial == 0; }, 10));

        const std::string steel = FingerGame::Shown().steel;
        game.Press("TutorialView/Tuto (0)/ButtonTouch",
                   [&] { return FingerGame::Shown().steel != steel; });
        for (int page = 0; page < 4; ++page)
            game.Press("TutorialView/Tuto (" + std::to_string(page) + ")/ButtonNext",
                       [&] { return FingerGame::Shown().tutorial != page; });
        ASSERT_TRUE(FingerGame::ScreenIs("GameView"));

        // Field taps by finger until the first bullet level is affordable.
        for (int tap = 0; tap < 40 && std::stoll(FingerGame::Shown().steel) < 40; ++tap) {
            game.TouchCanvas({360, 740});
            game.Seconds(0.1);
        }
        ASSERT_GE(std::stoll(FingerGame::Shown().steel), 40);

        game.Press("GameView/ButtonUpgrade", [] { return FingerGame::ScreenIs("UpgradeView"); });
        for (const int tab : {1, 2, 3, 4, 5, 0}) {
            const std::string list = "UpgradeView/ScrollView" + std::to_string(tab);
            game.Press("UpgradeView/ButtonTap" + std::to_string(tab),
                       [&] { return game.Part(list).activeInHierarchy(); });
        }
        const char* popup = "UpgradeView/HeroBulletCostumeResultPopup";
        game.Press("UpgradeView/ScrollView0/UpgradeRoot/ButtonBuy",
                   [&] { return game.Part(popup).activeInHierarchy(); });
        game.Press(std::string(popup) + "/ButtonClose",
                   [&] { return !game.Part(popup).activeInHierarchy(); });
        game.Press("UpgradeView/ButtonClose", [] { return FingerGame::ScreenIs("GameView"); });

        game.Press("GameView/ButtonAchievements",
                   [] { return FingerGame::ScreenIs("AchievementsView"); });
        game.Press("AchievementsView/ButtonClose", [] { return FingerGame::ScreenIs("GameView"); });
        game.Press("GameView/ButtonMenu", [] { return FingerGame::ScreenIs("MenuView"); });
        game.Press("MenuView/ButtonClose", [] { return FingerGame::ScreenIs("GameView"); });
    }
}

}  // namespace
