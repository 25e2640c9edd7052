// A save the game cannot read must not end in the loss of the progress: the newest copy of the
// record that still reads is kept under a number before the fresh record's saves roll over the
// rolling copies, and the game screen names it, so the player can bring it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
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
#include "game/state/UserDataCodec.h"
#include "support/GameHarness.h"

namespace {

using tarvolin::DataManager;
using tarvolin::RecordCopies;
using tarvolin::RecordCopy;
using tarvolin::RecordText;
using tarvolintest::GameHarness;

// What a record's text holds, as far as the test follows it; empty when it does not read.
std::string Holds(const std::string& record, const std::string& text) {
    try {
        const auto graph = RecordText::Decode(text);
        if (record == "TutorialData")
            return "tutorial " +
                   std::to_string(tarvolin::TutorialDataCodec::FromGraph(graph).currentTutoNum());
        const auto user = tarvolin::UserDataCodec::FromGraph(graph);
        return "touches " + user.touchCount.ToString() + ", steel " + user.steel.ToString();
    } catch (const std::exception&) {
        return "";
    }
}

struct Damage {
    const char* name;
    const char* key;  // the record it damages
    std::function<void(engine::MemoryPreferences&)> apply;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"UserDataGarbage", "UserData",
         [](engine::MemoryPreferences& store) { store.SetString("UserData", "garbage"); }},
        {"UserDataOneCharacterChanged", "UserData",
         [](engine::MemoryPreferences& store) {
             std::string text = store.GetString("UserData");
             text[0] = text[0] == '/' ? '+' : '/';  // the stream's first record type
             store.SetString("UserData", text);
         }},
        {"UserDataWrongType", "UserData",
         [](engine::MemoryPreferences& store) { store.SetInt("UserData", 7); }},
        {"UserDataTruncated", "UserData",
         [](engine::MemoryPreferences& store) {
             const std::string text = store.GetString("UserData");
             store.SetString("UserData", text.substr(0, text.size() / 3 / 4 * 4));
         }},
        {"UserDataForeignClass", "UserData",
         [](engine::MemoryPreferences& store) {
             store.SetString("UserData",
                             RecordText::Encode(tarvolin::TutorialDataCodec::ToGraph({})));
         }},
        {"TutorialDataGarbage", "TutorialData",
         [](engine::MemoryPreferences& store) { store.SetString("TutorialData", "garbage"); }},
    };
    return damages;
}

class LastGoodCopy : public ::testing::TestWithParam<Damage> {
protected:
    // Boots the game with the copies dated by the test's clock, which only moves forward. The
    // boot itself dates its copies by the system clock: the test's clock starts there.
    void Boot() {
        game.Boot();
        if (now == 0) now = RecordCopies::SystemNow();
        DataManager::instance().SetCopiesClock([this] { return now; });
    }
    DataManager::UserData& user() { return DataManager::instance().userData(); }
    bool Shown(const char* screen) {
        engine::Node* root = game.canvas().TryFind(screen);
        return root != nullptr && root->activeInHierarchy();
    }
    void Click(engine::Node& control) {
        game.Tap(control.WorldRect().Center() + engine::Vec2{360, 640});
        game.Frames(1);
    }
    // A new player through the logo and the tutorial's four pages, a minute and more of play.
    void PlayTheTutorial() {
        game.Frames(62);
        ASSERT_TRUE(Shown("TutorialView"));
        now += 90;
        engine::Node& view = game.canvas().Find("TutorialView");
        Click(view.Find({"Tuto (0)", "ButtonTouch"}));
        for (int page = 0; page < 4; ++page)
            Click(view.Find({"Tuto (" + std::to_string(page) + ")", "ButtonNext"}));
        game.Frames(1);
        ASSERT_TRUE(Shown("GameView"));
    }
    // Taps the play field for `minutes` of the test's clock, each minute five seconds of the
    // game's own (one periodic save and more).
    void Play(int minutes) {
        for (int minute = 0; minute < minutes; ++minute) {
            now += 60;
            for (int tap = 0; tap < 10; ++tap) {
                game.Tap({360, 700});
                game.Frames(4);
            }
            game.Seconds(4);
        }
    }
    // What the game's record of `key` holds now.
    std::string Current(const std::string& key) {
        if (key == "TutorialData")
            return "tutorial " +
                   std::to_string(DataManager::instance().tutoData().currentTutoNum());
        return "touches " + user().touchCount.ToString() + ", steel " + user().steel.ToString();
    }
    std::string NoticeText(const char* part) {
        engine::Node* notice = game.canvas().Find("GameView").TryFind("ImageSaveUnreadable");
        if (notice == nullptr || !notice->activeInHierarchy()) return "";
        return notice->Find(part).RequireComponent<engine::Text>().text();
    }
    // The copy id in "이전 기록: 사본 N · tarvolin-records restore N".
    std::string NamedCopy() {
        const std::string restore = NoticeText("TextRestore");
        const std::string command = "tarvolin-records restore ";
        const auto at = restore.find(command);
        if (at == std::string::npos) return "";
        const auto start = at + command.size();
        return restore.substr(start, restore.find_first_not_of("0123456789", start) - start);
    }

    GameHarness game;
    std::int64_t now = 0;
};

// A played record with rolling copies is damaged; the game starts fresh and is played on for an
// hour, long enough for the rolling slots to roll over the played record. The copy the notice
// names still brings the progress back.
TEST_P(LastGoodCopy, TheCopyTheNoticeNamesBringsTheProgressBackAfterAnHourOfFreshPlay) {
    const Damage& damage = GetParam();
    const std::string key = damage.key;
    Boot();
    ASSERT_NO_FATAL_FAILURE(PlayTheTutorial());
    Play(70);
    now += 61;  // the quit's save goes into the first rolling slot
    const std::string played = Current(key);
    ASSERT_NE(user().touchCount.ToString(), "0");
    game.Quit();

    damage.apply(game.preferences());
    now += 600;
    Boot();
    EXPECT_NE(Current(key), played) << "the damaged record starts fresh";
    game.Frames(2);
    if (key == "TutorialData") {
        ASSERT_NO_FATAL_FAILURE(PlayTheTutorial());
    }
    ASSERT_TRUE(Shown("GameView"));
    EXPECT_EQ(NoticeText("Text"), "저장된 기록을 읽지 못해 새로 시작했습니다");
    const std::string named = NamedCopy();
    EXPECT_FALSE(named.empty()) << "the notice says: " << NoticeText("TextRestore");
    Play(60);
    game.Quit();

    const std::vector<RecordCopy> copies = RecordCopies(game.preferences()).List();
    // The hour of fresh play rolled the player record's slots over; a finished tutorial is the
    // same again.
    if (key == "UserData") {
        for (const auto& copy : copies) {
            if (copy.record == key && copy.id.find('@') != std::string::npos) {
                EXPECT_NE(Holds(key, copy.text), played) << copy.id << " was not rolled over";
            }
        }
    }
    std::vector<std::string> lastGood;
    for (const auto& copy : copies)
        if (copy.record == key && copy.cause == "last good") {
            lastGood.push_back(copy.id);
            EXPECT_EQ(Holds(key, copy.text), played) << "copy " << copy.id;
        }
    EXPECT_EQ(lastGood, std::vector<std::string>{named});

    // What tarvolin-records restore does: the copy's text back under its record's key.
    const auto copy = RecordCopies(game.preferences()).Get(named);
    ASSERT_TRUE(copy) << "no copy " << named;
    EXPECT_EQ(copy->record, key);
    ASSERT_TRUE(game.preferences().SetString(copy->record, copy->text));
    Boot();
    EXPECT_EQ(Current(key), played);
    game.Frames(2);
    ASSERT_TRUE(Shown("GameView"));
    EXPECT_EQ(NoticeText("Text"), "") << "a start that read every record shows no notice";
}

INSTANTIATE_TEST_SUITE_P(Damages, LastGoodCopy, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
