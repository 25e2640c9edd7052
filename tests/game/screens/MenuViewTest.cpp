// The menu on the real scene, headless: the sound switch and when it takes hold, the one-time
// rate and share rewards with the menu's reward popup, the back key over every screen, the links
// and quitting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/RecordingAudio.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/screens/MenuView.h"
#include "game/screens/RewardPopup.h"
#include "game/screens/ViewManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundPlayer.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/state/UserDataCodec.h"
#include "game/widgets/EscapeChecker.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::DataManager;
using tarvolin::MenuView;
using tarvolintest::GameHarness;
using Kind = engine::RecordingAudio::Kind;
using UserData = DataManager::UserData;

class MenuViewTest : public ::testing::Test {
protected:
    // A returning player, started with `sound` stored (nothing stored when absent); no frame
    // has run yet.
    void StartReturning(std::optional<int> sound = std::nullopt) {
        // This first run only moves the tutorial on, so that the second boot leads to the game
        // screen instead of the tutorial.
        game.Boot();
        DataManager::instance().tutoData().SetNextTutorial();
        game.Quit();
        // Written between the two runs because the scene acts on the switch while it is being
        // built; set after the second boot, it would come too late for the music.
        if (sound) game.preferences().SetInt("sound", *sound);
        Boot();
    }
    // Starts the game on the same store, as after the process was killed: nothing is saved on
    // the way out.
    void Boot() {
        game.Boot();
        // The opener is set after every boot because the menu view belongs to the newly built
        // scene. Pressed links then collect in `opened`, in order.
        menuView().SetLinkOpener([this](std::string_view url) { opened.emplace_back(url); });
    }
    // The logo has gone and the game screen takes presses.
    void StartOnTheGameScreen() {
        StartReturning();
        // The logo stays for 1.5 seconds, so 1.6 leaves a small margin before the first press.
        game.Seconds(1.6);
    }

    MenuView& menuView() { return *tarvolin::ViewManager::instance().menuView; }
    UserData& record() { return DataManager::instance().userData(); }
    // The player record as the store holds it now.
    UserData Stored() {
        return tarvolin::UserDataCodec::FromGraph(
            tarvolin::RecordText::Decode(game.preferences().GetString("UserData")));
    }
    engine::Node& menu() { return game.canvas().Find("MenuView"); }
    engine::Node& popup() { return menu().Find("RewardPopup"); }
    std::string TextOf(engine::Node& node) { return node.RequireComponent<engine::Text>().text(); }
    std::string SoundIcon() {
        return menu().Find({"ButtonSound", "ImageIcon"}).RequireComponent<engine::Image>().sprite();
    }
    // Whether a reward button still shows the green item it promises.
    bool Promises(const char* button) {
        return menu().Find({button, "ImageNoteItem"}).activeSelf();
    }
    engine::RecordingAudio& audio() {
        return dynamic_cast<engine::RecordingAudio&>(game.backend().audio());
    }
    int PlaysOf(const std::string& file) {
        int plays = 0;
        for (const auto& call : audio().CallsOf(Kind::Play))
            if (audio().ClipFile(call.clip).filename() == file) ++plays;
        return plays;
    }
    bool MusicStarted() { return !audio().CallsOf(Kind::PlayMusic).empty(); }

    // A press and release at the centre of a control, then the frame that handles it.
    void Click(engine::Node& control) {
        // World coordinates have their origin in the middle of the screen, tap coordinates do not:
        // a control centred on the world's 0, 0 is tapped at 360, 640.
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }
    void Back() {
        game.PressKey(engine::Key::Escape);
        game.Frames(1);
    }
    void OpenMenu() {
        Click(game.canvas().Find({"GameView", "ButtonMenu"}));
        // A failing ASSERT_TRUE leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(menu().activeSelf());
    }

    GameHarness game;
    std::vector<std::string> opened;
};

// Where in one drawing of the whole scene the last draw of a picture or label falls (-1: none).
int LastDraw(const std::vector<engine::RecordingRenderer::Draw>& draws, std::string_view what) {
    // Draws are recorded in painting order, so a higher index lies on top. With draws of
    // background, label, background and panel, the last background is at 2 and the first panel at
    // 3, which proves that the panel covers the whole screen below it.
    int at = -1;
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].sprite == what || draws[i].text == what) at = static_cast<int>(i);
    return at;
}

int FirstDraw(const std::vector<engine::RecordingRenderer::Draw>& draws, std::string_view what) {
    // A picture that was never drawn gives -1. Compared with a screen index of 0 or more, that
    // fails the "less than" check, so a missing panel cannot pass as being on top.
    for (size_t i = 0; i < draws.size(); ++i)
        if (draws[i].sprite == what || draws[i].text == what) return static_cast<int>(i);
    return -1;
}

TEST_F(MenuViewTest, TheStoredSwitchGovernsMusicAndEffectsFromTheFirstFrameAndAPressTurnsItOver) {
    struct Case {
        std::optional<int> stored;
        bool on;
        int storedAfterPress;
    };
    const Case cases[] = {
        {std::nullopt, true, 0}, {1, true, 0}, {0, false, 1}, {7, false, 1}, {-1, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
        game.preferences().DeleteAll();
        StartReturning(c.stored);
        // Built with the scene: the music has started, or not, before any frame has run.
        EXPECT_EQ(MusicStarted(), c.on);
        tarvolin::SoundPlayer& player = tarvolin::SoundPlayer::instance();
        EXPECT_EQ(player.bgmSource->enabled(), c.on);
        EXPECT_EQ(player.oneShotSource->enabled(), c.on);
        EXPECT_EQ(tarvolin::SoundManager::instance().noSound, !c.on);
        const std::string label = TextOf(menu().Find({"ButtonSound", "Text"}));
        EXPECT_EQ(label, c.on ? "소리 끄기" : "소리 켜기");
        EXPECT_EQ(SoundIcon(), c.on ? "Art/Menu/icon_sound" : "Art/Menu/icon_sound_off");

        game.Seconds(1.6);
        game.Tap({360, 640});  // a shot on the play field
        game.Frames(1);
        OpenMenu();  // a button press
        if (c.on) {
            EXPECT_GE(PlaysOf("Fire.wav") + PlaysOf("Critical.wav"), 1);
            EXPECT_EQ(PlaysOf("Button.wav"), 1);
        } else {
            EXPECT_TRUE(audio().CallsOf(Kind::Play).empty());
        }

        Click(menu().Find("ButtonSound"));
        EXPECT_EQ(game.preferences().GetInt("sound", -100), c.storedAfterPress);
        EXPECT_EQ(TextOf(menu().Find({"ButtonSound", "Text"})), c.on ? "소리 켜기" : "소리 끄기");
        EXPECT_EQ(SoundIcon(), c.on ? "Art/Menu/icon_sound_off" : "Art/Menu/icon_sound");
        EXPECT_EQ(tarvolin::SoundManager::instance().noSound, c.on);
        EXPECT_EQ(player.bgmSource->isPlaying(), !c.on) << "switched on, the music starts";
        if (c.on) {
            EXPECT_TRUE(audio().musicPaused());
        }
    }
}

// Covers the switch as the player sets it, stored by a press in one run and obeyed by the next,
// where the test above writes the key directly.
TEST_F(MenuViewTest, SwitchedOffTheNextRunIsSilentFromItsFirstFrame) {
    StartOnTheGameScreen();
    OpenMenu();
    Click(menu().Find("ButtonSound"));
    game.Quit();

    Boot();  // the next run on the same store
    game.Frames(1);
    EXPECT_FALSE(MusicStarted());
    EXPECT_FALSE(tarvolin::SoundPlayer::instance().bgmSource->isPlaying());
    game.Seconds(1.6);
    // Several shots with frames between them give effects that start later the chance to show up
    // in the log.
    for (int shot = 0; shot < 5; ++shot) {
        game.Tap({360, 640});
        game.Frames(4);
    }
    OpenMenu();
    Back();
    EXPECT_TRUE(audio().CallsOf(Kind::Play).empty());
    EXPECT_FALSE(MusicStarted());

    OpenMenu();
    Click(menu().Find("ButtonSound"));
    EXPECT_EQ(game.preferences().GetInt("sound", -100), 1);
    EXPECT_TRUE(MusicStarted());
    Click(menu().Find("ButtonClose"));
    // Two buttons were pressed since the menu opened, the switch and then the close button, yet
    // one sound is expected: the press that turns the sound on is itself still silent.
    EXPECT_EQ(PlaysOf("Button.wav"), 1) << "the close press, once the switch is back on";
}

TEST_F(MenuViewTest, RatingAndSharingPayTheirGreenItemsOnceAndTheStoreNeverOwesThemAgain) {
    struct Case {
        const char* button;
        int green;
        bool UserData::*flag;
    };
    for (const Case& c : {Case{"ButtonRate", MenuView::kRateReward, &UserData::rateComplete},
                          Case{"ButtonShare", MenuView::kShareReward, &UserData::shareComplete}}) {
        SCOPED_TRACE(c.button);
        game.preferences().DeleteAll();
        StartOnTheGameScreen();
        OpenMenu();
        EXPECT_TRUE(menu().Find("ShareMessage").activeSelf());
        EXPECT_TRUE(Promises(c.button));
        const int congratulations = PlaysOf("Conglaturaton.wav");
        Click(menu().Find(c.button));
        ASSERT_TRUE(popup().activeSelf());
        EXPECT_EQ(TextOf(popup().Find("TextItem_r")), "x0");
        EXPECT_EQ(TextOf(popup().Find("TextItem_b")), "x0");
        EXPECT_EQ(TextOf(popup().Find("TextItem_g")), "x" + std::to_string(c.green));
        EXPECT_EQ(PlaysOf("Conglaturaton.wav"), congratulations + 1);
        EXPECT_EQ(record().items[2].ToString(), std::to_string(c.green));
        // One save holds the items and the flag together, before anything else runs.
        UserData stored = Stored();
        EXPECT_EQ(stored.items[2].ToString(), std::to_string(c.green));
        EXPECT_TRUE(stored.*c.flag);
        EXPECT_FALSE(Promises(c.button)) << "paid, the button no longer promises the items";
        Click(popup().Find("ButtonClose"));

        Boot();  // killed right after the press
        game.Seconds(1.6);
        OpenMenu();
        EXPECT_EQ(menu().Find("ShareMessage").activeSelf(), c.flag != &UserData::shareComplete);
        EXPECT_FALSE(Promises(c.button));
        EXPECT_EQ(Promises(c.button == std::string("ButtonRate") ? "ButtonShare" : "ButtonRate"),
                  true)
            << "the other reward is still to be paid";
        Click(menu().Find(c.button));
        EXPECT_FALSE(popup().activeSelf());
        EXPECT_EQ(record().items[2].ToString(), std::to_string(c.green));
        EXPECT_EQ(Stored().items[2].ToString(), std::to_string(c.green));
        EXPECT_EQ(PlaysOf("Conglaturaton.wav"), 0);
    }
}

TEST_F(MenuViewTest, TheRewardPopupClosesByItsButtonOrBackAndOnlyThenBackClosesTheMenu) {
    StartOnTheGameScreen();
    OpenMenu();
    auto& stack = tarvolin::EscapeChecker::instance().escapeAction;
    Click(menu().Find("ButtonRate"));
    ASSERT_TRUE(popup().activeSelf());
    // One entry for the menu and one for the popup above it. Back works on the newest entry, so
    // closing by the button must remove the popup's entry as well, or the next Back would be spent
    // on a popup already hidden.
    EXPECT_EQ(stack.size(), 2u);
    Click(popup().Find("ButtonClose"));
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_TRUE(menu().activeSelf());
    EXPECT_EQ(stack.size(), 1u);

    // Rating has been paid by now and would not bring the popup up again, so the other reward
    // opens it for the back key.
    Click(menu().Find("ButtonShare"));
    ASSERT_TRUE(popup().activeSelf());
    Back();
    EXPECT_FALSE(popup().activeSelf());
    EXPECT_TRUE(menu().activeSelf());
    Back();
    EXPECT_FALSE(menu().activeSelf());
    EXPECT_TRUE(stack.empty());

    OpenMenu();
    EXPECT_FALSE(menu().Find("ShareMessage").activeSelf()) << "paid: the note stays hidden";
}

TEST_F(MenuViewTest, TheRewardPopupScreenOpensOnlyWithASubjectAndClosesByItsButtonOrBack) {
    StartOnTheGameScreen();
    tarvolin::RewardPopup& screen = *tarvolin::ViewManager::instance().rewardPopup;
    // This is the canvas's own popup, not the node of the same name inside MenuView that popup()
    // returns.
    engine::Node& root = game.canvas().Find("RewardPopup");
    auto& stack = tarvolin::EscapeChecker::instance().escapeAction;
    screen.Open();
    EXPECT_FALSE(root.activeSelf());
    EXPECT_TRUE(stack.empty());

    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back" : "button");
        const int congratulations = PlaysOf("Conglaturaton.wav");
        screen.Open("업적 보상", 25);
        // The second call plays the sound again, hence two more plays, but adds no second back
        // entry; with two, one Back would leave the stack uneven.
        screen.Open("업적 보상", 25);  // again while shown: still one entry
        ASSERT_TRUE(root.activeSelf());
        EXPECT_EQ(TextOf(root.Find("TextSubject")), "업적 보상");
        EXPECT_EQ(TextOf(root.Find("TextReward")), "+25");
        EXPECT_EQ(PlaysOf("Conglaturaton.wav"), congratulations + 2);
        EXPECT_EQ(stack.size(), 1u);
        if (byBack)
            Back();
        else
            Click(root.Find("ButtonClose"));
        EXPECT_FALSE(root.activeSelf());
        // Back on an empty stack opens the menu, so this shows that the key press was used up by
        // the popup.
        EXPECT_FALSE(menu().activeSelf());
        EXPECT_TRUE(stack.empty());
    }
}

TEST_F(MenuViewTest, BackOverTheLogoTheTutorialOrTheGameOpensTheMenuOnTopAndTheFlowGoesOn) {
    struct Case {
        const char* phase;
        bool returning;
        double seconds;          // from boot to the back press
        const char* screen;      // the screen shown under the menu
        const char* screenDraw;  // a picture or label only that screen draws
    };
    // The logo lasts 1.5 seconds, so 0.1 falls within it and 2.0 after it. Past the logo, a new
    // player is in the tutorial and a returning one in the game.
    const Case cases[] = {
        {"logo", false, 0.1, "LogoView", "Art/Logo/background"},
        {"tutorial", false, 2.0, "TutorialView", "환영합니다!"},
        {"game", true, 2.0, "GameView", "Art/UI/topbar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        game.preferences().DeleteAll();
        if (c.returning)
            StartReturning();
        else
            Boot();
        game.Seconds(c.seconds);
        ASSERT_TRUE(game.canvas().Find(c.screen).activeSelf());
        Back();
        ASSERT_TRUE(menu().activeSelf());
        // A fresh renderer for each case holds the draws of this single drawing, so the indices
        // can be compared.
        engine::RecordingRenderer renderer;
        game.scene().Draw(renderer);
        const int screenAt = LastDraw(renderer.draws(), c.screenDraw);
        ASSERT_GE(screenAt, 0);
        EXPECT_LT(screenAt, FirstDraw(renderer.draws(), "Art/Menu/panel"))
            << "the menu is drawn over it";
        Back();
        EXPECT_FALSE(menu().activeSelf());

        // Presses reach the menu, not the screen underneath.
        Back();
        Click(menu().Find("ButtonClose"));
        EXPECT_FALSE(menu().activeSelf());
        EXPECT_TRUE(tarvolin::EscapeChecker::instance().escapeAction.empty());
    }
    // The logo still hands over to the tutorial, and the tutorial still takes its presses.
    game.preferences().DeleteAll();
    Boot();
    game.Frames(2);
    Back();
    // The menu stays open all this time, so the logo's own timer has to run on underneath it.
    game.Seconds(1.6);
    EXPECT_FALSE(game.canvas().Find("LogoView").activeSelf());
    EXPECT_TRUE(game.canvas().Find("TutorialView").activeSelf());
    engine::Node& page = game.canvas().Find({"TutorialView", "Tuto (0)"});
    // The same press is made twice, first with the menu open and then after Back has closed it, so
    // the menu alone accounts for the difference.
    Click(page.Find("ButtonTouch"));
    EXPECT_FALSE(page.Find("Tuto1").activeSelf()) << "covered by the menu";
    Back();
    Click(page.Find("ButtonTouch"));
    EXPECT_TRUE(page.Find("Tuto1").activeSelf());
}

TEST_F(MenuViewTest, TheStoreButtonsOpenTheirLinks) {
    StartOnTheGameScreen();
    OpenMenu();
    struct Case {
        const char* button;
        std::string_view link;
    };
    for (const Case& c :
         {Case{"ButtonRate", MenuView::kRateLink}, Case{"ButtonQuillet", MenuView::kQuilletLink},
          Case{"ButtonVantor", MenuView::kVantorLink}}) {
        SCOPED_TRACE(c.button);
        // Rating pays its reward and leaves the popup over the menu, where it would catch the next
        // press.
        if (popup().activeSelf()) Click(popup().Find("ButtonClose"));
        // Emptied per button, so the comparison below also proves that one press opens exactly one
        // link.
        opened.clear();
        Click(menu().Find(c.button));
        EXPECT_EQ(opened, std::vector<std::string>{std::string(c.link)});
        EXPECT_TRUE(engine::Platform::IsOpenableURL(c.link));
        EXPECT_EQ(c.link.substr(0, 8), "https://");
    }
    EXPECT_TRUE(engine::Platform::IsOpenableURL(MenuView::kShareLink));
}

TEST_F(MenuViewTest, ExitSavesTheRecordAndQuits) {
    StartOnTheGameScreen();
    OpenMenu();
    record().AddSteel(tarvolin::BigInteger(12345), false);
    const tarvolin::BigInteger steel = record().steel;
    // Passing false to AddSteel leaves the store behind the live record. Without this check the
    // test could pass although the exit button saved nothing.
    ASSERT_NE(Stored().steel.ToString(), steel.ToString());
    Click(menu().Find("ButtonExit"));
    EXPECT_EQ(Stored().steel.ToString(), steel.ToString());
    EXPECT_TRUE(game.scene().runtime().quitRequested);
}

}  // namespace
