#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/components/Text.h"
#include "engine/scene/Node.h"
#include "game/state/DataManager.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialData.h"
#include "game/state/TutorialDataCodec.h"
#include "game/state/UserData.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::DataManager;
using tarvolin::RecordText;
using tarvolintest::GameHarness;

engine::Node& Notice(GameHarness& game) {
    return game.canvas().Find({"GameView", "ImageSaveUnreadable"});
}

std::string RestoreText(GameHarness& game) {
    return Notice(game).Find("TextRestore").RequireComponent<engine::Text>().text();
}

// A returning player's store, with the rolling copies its first run took.
void PlayOnce(GameHarness& game) {
    game.Boot();
    DataManager::instance().tutoData().SetNextTutorial();
    DataManager::instance().userData().AddTouchCount(1, false);
    game.Quit();
}

// The ids of the copies kept as the last good state of a record, in the order they were taken.
std::vector<std::string> LastGoodIds(GameHarness& game) {
    std::vector<std::string> ids;
    for (const auto& copy : tarvolin::RecordCopies(game.preferences()).List())
        if (copy.cause == "last good") ids.push_back(copy.id);
    return ids;
}

// The notice names every kept copy that brings a player's record back, says so when none
// reads, and stays away when nothing of the player's was lost.
TEST(SaveUnreadableNotice, NamesTheCopyToRestoreOrThatThereIsNone) {
    struct Case {
        const char* name;
        bool playedBefore;  // the store has rolling copies to fall back on
        std::vector<const char*> damaged;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"the player record", true, {"UserData"}, true},
        {"the player and tutorial records", true, {"UserData", "TutorialData"}, true},
        {"the player record, no copies yet", false, {"UserData"}, true},
        {"only the version record", true, {"VersionData"}, false},
        {"nothing", true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        if (c.playedBefore) {
            PlayOnce(game);
        } else {
            DataManager::TutorialData finished;
            finished._currentTutoNum = 1;
            game.preferences().SetString(
                "TutorialData", RecordText::Encode(tarvolin::TutorialDataCodec::ToGraph(finished)));
        }
        bool tutorialLost = false;
        for (const char* key : c.damaged) {
            game.preferences().SetString(key, "garbage");
            tutorialLost |= key == std::string("TutorialData");
        }
        game.Boot();
        game.Frames(2);
        // A lost tutorial comes first; the game screen shows the notice when it opens after it.
        EXPECT_EQ(Notice(game).activeSelf(), c.shown);
        if (!tutorialLost) {
            EXPECT_EQ(Notice(game).activeInHierarchy(), c.shown);
        }
        if (!c.shown) continue;
        std::string expected;
        for (const auto& id : LastGoodIds(game))
            expected += (expected.empty() ? "" : "\n") +
                        ("이전 기록: 사본 " + id + " · tarvolin-records restore " + id);
        if (!c.playedBefore) {
            EXPECT_TRUE(LastGoodIds(game).empty());
            expected = "읽을 수 있는 이전 기록이 없습니다 (tarvolin-records backups)";
        } else {
            EXPECT_EQ(LastGoodIds(game).size(), c.damaged.size());
        }
        EXPECT_EQ(RestoreText(game), expected);
    }
}

// Tapping the notice closes it and fires nothing: the tap is the notice's, not the field's.
TEST(SaveUnreadableNotice, ATapClosesItAndDoesNotReachThePlayField) {
    GameHarness game;
    PlayOnce(game);
    game.preferences().SetString("UserData", "garbage");
    game.Boot();
    game.Frames(2);
    engine::Node& notice = Notice(game);
    ASSERT_TRUE(notice.activeInHierarchy());
    game.Seconds(2);  // the logo lifts
    ASSERT_TRUE(notice.activeInHierarchy()) << "it waits for the player";
    const auto& record = DataManager::instance().userData();

    game.Tap(notice.WorldRect().Center() + engine::Vec2{360, 640});
    game.Seconds(1);
    EXPECT_FALSE(notice.activeSelf());
    EXPECT_EQ(record.touchCount.ToString(), "0") << "the tap fired a shot through the notice";

    game.Tap(notice.WorldRect().Center() + engine::Vec2{360, 640});
    game.Frames(1);
    EXPECT_EQ(record.touchCount.ToString(), "1") << "once it is closed the field takes taps there";
}

}  // namespace
