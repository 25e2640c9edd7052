#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "StateFixture.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordCopies;
using tarvolin::RecordCopy;
using tarvolin::RecordText;

// Loads on a clock the test moves, so the rolling copies age without waiting.
class RecordSafety : public StateTest {
protected:
    DataManager& LoadAt(bool development = false) {
        auto environment = Environment(development);
        environment.now = [this] { return now; };
        manager = std::make_unique<DataManager>();
        manager->LoadRecords(environment);
        return *manager;
    }
    std::vector<RecordCopy> Copies(bool rolling) {
        std::vector<RecordCopy> chosen;
        for (auto& copy : RecordCopies(prefs).List())
            if ((copy.id.find('@') != std::string::npos) == rolling) chosen.push_back(copy);
        return chosen;
    }
    std::string StoredSteel(const std::string& text) {
        return UserData::Codec::FromGraph(RecordText::Decode(text)).steel.ToString();
    }
    std::string SavedWithSteel(int32_t steel) {
        UserData user;
        user.AddSteel(BigInteger(steel), false);
        return RecordText::Encode(UserData::Codec::ToGraph(user));
    }
    // What loading must not change when it stops.
    engine::Preferences::Entries Everything() { return prefs.AllEntries(); }

    std::int64_t now = 1'800'000'000;
};

// Only an absent key means a new player; a store that cannot say what it holds, or a value
// that is not text, must not be taken for one and saved over.
TEST_F(RecordSafety, AFailedReadIsNotAMissingRecord) {
    ASSERT_TRUE(prefs.SetString("UserData", SavedWithSteel(4242)));
    prefs.FailReads(true);
    const auto before = Everything();
    try {
        LoadAt();
        FAIL() << "loading went on over a record it could not read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("UserData could not be read"), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("nothing was changed"), std::string::npos);
    }
    prefs.FailReads(false);
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(StoredSteel(prefs.GetString("UserData")), "4242");

    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        prefs.FailReads(true);
        EXPECT_THROW(LoadAt(development), std::runtime_error);
        prefs.FailReads(false);
        EXPECT_EQ(Everything(), before);
    }
}

TEST_F(RecordSafety, AValueThatIsNotTextIsKeptAndOnlyThenReplaced) {
    ASSERT_TRUE(prefs.SetInt("UserData", 5));
    LoadAt();
    EXPECT_TRUE(Logged("Data parsing error."));
    const auto kept = Copies(false);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "5");
    EXPECT_EQ(kept[0].cause, "unreadable");
    EXPECT_EQ(StoredSteel(prefs.GetString("UserData")), "0");
}

TEST_F(RecordSafety, EachUnreadableTextGetsItsOwnDatedCopyThatIsNeverOverwritten) {
    const std::vector<std::string> bad = {"first damaged text", "second damaged text"};
    for (const auto& text : bad) {
        ASSERT_TRUE(prefs.SetString("UserData", text));
        LoadAt();
        now += 3600;
    }
    // The second start also keeps the first one's fresh record, as its last good copy.
    std::vector<RecordCopy> kept;
    for (const auto& copy : Copies(false))
        if (copy.cause == "unreadable") kept.push_back(copy);
    ASSERT_EQ(kept.size(), 2u);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(kept[i].id, std::to_string(i + 1));
        EXPECT_EQ(kept[i].text, bad[i]);
        EXPECT_EQ(kept[i].unixSeconds, 1'800'000'000 + 3600 * static_cast<std::int64_t>(i));
    }
    EXPECT_TRUE(Logged("kept as copy 2 (tarvolin-records backups)"));
}

// The fresh record goes in only after the copy: a store that refuses the copy keeps the
// unreadable text where it was, and the game does not start.
TEST_F(RecordSafety, WhenTheCopyCannotBeStoredNothingChangesAndLoadingStops) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development ? "development" : "device");
        ASSERT_TRUE(prefs.SetString("UserData", "damaged"));
        ASSERT_TRUE(prefs.SetInt("sound", 1));
        const auto before = Everything();
        prefs.FailWritesAfter(0);
        try {
            LoadAt(development);
            FAIL() << "loading went on without a copy";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("could not keep a copy"), std::string::npos)
                << e.what();
        }
        prefs.FailWritesAfter(1'000'000);
        EXPECT_EQ(Everything(), before);
    }
}

// The first slot takes the record at most once a minute; an older copy moves on to the next
// slot once that slot's copy is older than the slot's age.
TEST_F(RecordSafety, RollingCopiesAgeThroughTheirSlots) {
    LoadAt();
    auto& user = manager->userData();
    struct Step {
        std::int64_t at;
        int32_t steel;                                           // added at that moment
        std::vector<std::pair<std::string, std::string>> slots;  // id, steel in that copy
    };
    const std::vector<Step> steps = {
        {0, 0, {{"UserData@1m", "0"}}},
        {30, 2, {{"UserData@1m", "0"}}},
        {61, 3, {{"UserData@1m", "5"}, {"UserData@10m", "0"}}},
        // The 10 minute slot is not due yet: the 1 minute copy of 61 s gives way.
        {130, 4, {{"UserData@1m", "9"}, {"UserData@10m", "0"}}},
        {700, 5, {{"UserData@1m", "14"}, {"UserData@10m", "9"}, {"UserData@1h", "0"}}},
    };
    const std::int64_t start = now;
    for (const auto& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        now = start + step.at;
        if (step.at > 0) user.AddSteel(BigInteger(step.steel), true);
        std::vector<std::pair<std::string, std::string>> seen;
        for (const auto& copy : Copies(true))
            if (copy.record == "UserData") seen.emplace_back(copy.id, StoredSteel(copy.text));
        std::sort(seen.begin(), seen.end());
        auto expected = step.slots;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen, expected);
    }
}

// Every copy the game takes also goes into the copies file. When the store is lost (its records
// gone, the copies file whole), the newest rolling copy is kept under a number before the fresh
// record can roll over it, and the copies file refusing a copy stops the game as the store does.
TEST_F(RecordSafety, TheCopiesFileHoldsEveryCopyAndOutlivesALostStore) {
    engine::MemoryPreferences copiesFile;
    const auto loadWithFile = [&] {
        auto environment = Environment();
        environment.now = [this] { return now; };
        environment.copies = &copiesFile;
        manager = std::make_unique<DataManager>();
        manager->LoadRecords(environment);
    };
    ASSERT_TRUE(prefs.SetString("UserData", "damaged"));
    loadWithFile();
    now += 61;  // the first slot takes a save once a minute
    manager->userData().AddSteel(BigInteger(int32_t{321}), true);
    const auto inFile = RecordCopies(copiesFile).List();
    const auto inStore = Copies(false).size() + Copies(true).size();
    ASSERT_EQ(inFile.size(), inStore);
    EXPECT_EQ(inFile[0].cause, "unreadable");
    EXPECT_EQ(inFile[0].text, "damaged");
    const auto rolled = RecordCopies(copiesFile).Get("UserData@1m");
    ASSERT_TRUE(rolled);
    const std::string saved = rolled->text;

    manager.reset();
    prefs.DeleteAll();  // the dead disk's store, made anew
    now += 5;
    loadWithFile();
    EXPECT_EQ(manager->userData().steel, BigInteger(int32_t{0})) << "a fresh record";
    std::string lostId;
    for (const auto& copy : RecordCopies(copiesFile).List())
        if (copy.cause == "store lost" && copy.record == "UserData") lostId = copy.id;
    ASSERT_FALSE(lostId.empty());
    EXPECT_EQ(RecordCopies(copiesFile).Get(lostId)->text, saved);
    EXPECT_EQ(StoredSteel(saved), "321");
    EXPECT_TRUE(Logged("tarvolin-records restore " + lostId));

    manager.reset();
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.SetString("UserData", "damaged again"));
    copiesFile.FailWrites(true, "disk full");
    const auto before = Everything();
    EXPECT_THROW(loadWithFile(), std::runtime_error);
    EXPECT_EQ(Everything(), before);
}

// The last good copy is the newest copy that reads, kept or rolling; a newer copy that does not
// read is passed over.
TEST_F(RecordSafety, TheLastGoodCopyIsTheNewestCopyThatReads) {
    struct Case {
        const char* name;
        std::int64_t keptAt;  // when a kept copy of 20 steel was taken
        std::string lastGood;
    };
    // Rolled: 10 steel at 0 s, then a text that does not read at 200 s.
    const std::vector<Case> cases = {{"the kept copy is newer", 100, "20"},
                                     {"the rolling copy is newer", -100, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.DeleteAll();
        log.ClearCaptured();
        const std::int64_t start = now;
        std::int64_t at = start;
        RecordCopies copies(prefs, [&at] { return at; });
        at = start + c.keptAt;
        ASSERT_TRUE(copies.Keep("UserData", "fitted", SavedWithSteel(20)));
        at = start;
        ASSERT_TRUE(copies.Roll("UserData", SavedWithSteel(10)));
        at = start + 200;
        ASSERT_TRUE(copies.Roll("UserData", "no record"));
        ASSERT_TRUE(prefs.SetString("UserData", "damaged"));
        now = start + 300;

        LoadAt();
        std::vector<RecordCopy> lastGood;
        for (const auto& copy : Copies(false))
            if (copy.cause == "last good") lastGood.push_back(copy);
        ASSERT_EQ(lastGood.size(), 1u);
        EXPECT_EQ(lastGood[0].record, "UserData");
        EXPECT_EQ(StoredSteel(lastGood[0].text), c.lastGood);
        EXPECT_TRUE(Logged("tarvolin-records restore " + lastGood[0].id));
        ASSERT_EQ(manager->freshStarts().size(), 1u);
        EXPECT_EQ(manager->freshStarts()[0].lastGoodCopy, lastGood[0].id);
        now = start + 1000;
    }
}

TEST_F(RecordSafety, FailingSavesAreReportedUntilASaveWorksAgain) {
    LoadAt();
    EXPECT_FALSE(manager->savesFailing());
    prefs.FailWrites(true, "disk full");
    manager->userData().AddSteel(BigInteger(int32_t{1}), true);
    EXPECT_TRUE(manager->savesFailing());
    prefs.FailWrites(false);
    manager->userData().AddSteel(BigInteger(int32_t{1}), true);
    EXPECT_FALSE(manager->savesFailing());
}

}  // namespace
