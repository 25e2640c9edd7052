/*
 * Starts the data manager on differently prepared preference stores and checks the result in
 * memory, in the store, in the log and among the copies put aside. A test seeds the store through
 * Store, raw strings or an earlier Load, then calls Load with a development flag and an
 * application version. A second Load in the same test plays the next start of the game: store and
 * log carry over, so the log is cleared in between. Values in memory and values saved are checked
 * separately, the latter by decoding the stored text with Stored.
 */
#include <functional>

#include "StateFixture.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/state/Base64.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordText;
using DataManager = tarvolin::DataManager;

class DataManagerLoad : public StateTest {
protected:
    // Writes a record under its own key without going through the manager, so a test can put down
    // states that the manager itself would not have saved. T has to supply kKey and Codec.
    template <class T>
    void Store(const T& record) {
        prefs.SetString(T::kKey, RecordText::Encode(T::Codec::ToGraph(record)));
    }
    // Copies whose id contains "@" are left out, so the counts in the tests cover the remaining
    // ones, in the order List gives them.
    std::vector<tarvolin::RecordCopy> KeptCopies() {
        std::vector<tarvolin::RecordCopy> kept;
        for (auto& copy : tarvolin::RecordCopies(prefs).List())
            if (copy.id.find('@') == std::string::npos) kept.push_back(std::move(copy));
        return kept;
    }
    // Decodes what the store really holds. Text that cannot be decoded throws, which fails the
    // calling test.
    template <class T>
    T Stored() {
        return T::Codec::FromGraph(RecordText::Decode(prefs.GetString(T::kKey)));
    }
};

TEST_F(DataManagerLoad, FirstRunCreatesAndSavesThreeFreshRecordsAndLogsNothing) {
    DataManager& m = Load(false, "1.0.5");
    for (const char* key : {"UserData", "VersionData", "TutorialData"})
        EXPECT_TRUE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(log.captured().empty());

    const auto& u = m.userData();
    EXPECT_EQ(u.steel.ToString(), "0");
    EXPECT_EQ(u.items.size(), 3u);
    EXPECT_EQ(u.weaponLevels, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(u.heroBulletInventory, (std::vector<int32_t>{0}));
    EXPECT_EQ(u.lastWeaponInventory, (std::vector<int32_t>{0}));
    EXPECT_EQ(u.achievementsStep, std::vector<int32_t>(9, 0));
    EXPECT_EQ(u.achievementsPoint, (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(u._lastLoginDate.raw, 0u);
    EXPECT_EQ(m.tutoData().currentTutoNum(), 0);
    EXPECT_EQ(m.versionData()._version, "1.0.5");
    EXPECT_EQ(Stored<DataManager::VersionData>()._version, "1.0.5");
    EXPECT_EQ(Stored<UserData>().achievementsPoint, u.achievementsPoint);
}

TEST_F(DataManagerLoad, EmptyStoredTextIsTreatedAsAMissingRecord) {
    prefs.SetString("TutorialData", "");
    Load();
    EXPECT_FALSE(prefs.GetString("TutorialData").empty());
    EXPECT_EQ(manager->tutoData().currentTutoNum(), 0);
}

TEST_F(DataManagerLoad, AnUpdateLogsTheVersionChangeAndLeavesTheOtherRecordsAlone) {
    // This first start creates a version record holding 1.0.3, which makes the next Load look like
    // an update.
    Load(false, "1.0.3");
    manager->tutoData().SetNextTutorial();
    manager->userData().AddSteel(BigInteger(int32_t{500}), true);
    // The texts are compared whole later on, so even a rewrite with equal values but different
    // bytes would show.
    std::string user = prefs.GetString("UserData"), tutorial = prefs.GetString("TutorialData");
    log.ClearCaptured();

    Load(false, "1.0.5");
    ASSERT_EQ(log.captured().size(), 2u);
    EXPECT_EQ(log.captured()[0], (engine::LogLine{engine::LogLevel::Info, "Version Different"}));
    EXPECT_EQ(log.captured()[1].text, "Last Version : 1.0.3 // Apllication Version : 1.0.5");
    EXPECT_EQ(Stored<DataManager::VersionData>()._version, "1.0.5");
    EXPECT_EQ(prefs.GetString("UserData"), user);
    EXPECT_EQ(prefs.GetString("TutorialData"), tutorial);
    EXPECT_EQ(manager->userData().steel.ToString(), "500");

    log.ClearCaptured();
    // A third start with the same version has to be silent, which shows that the update stored the
    // new version and did not just log it.
    Load(false, "1.0.5");
    EXPECT_TRUE(log.captured().empty());
}

// Device builds keep going: the unreadable record is put aside and starts fresh on its own.
TEST_F(DataManagerLoad, OnADeviceAnUnreadableRecordIsKeptAsideAndOnlyItStartsFresh) {
    // `text` is given the key because a record of the wrong class can only be chosen once it is
    // known which record it replaces.
    struct Corruption {
        const char* name;
        std::function<std::string(std::string_view key)> text;
    };
    DataManager::TutorialData tutorial;
    // Set to 1 because a fresh record holds 0; the 77 steel below serves the same end. Survival
    // and a fresh start can then be told apart.
    tutorial._currentTutoNum = 1;
    const std::vector<Corruption> corruptions = {
        {"not Base64", [](std::string_view) { return "%%% not a record %%%"; }},
        {"garbage bytes",
         [](std::string_view) {
             // Valid Base64, so decoding the text succeeds and the failure comes from reading the
             // bytes as a record.
             return tarvolin::Base64::Encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
         }},
        {"another record's class",
         [](std::string_view key) {
             DataManager::VersionData other("9.9");
             // A readable record that fails on its class: the version key gets a tutorial record,
             // the other two keys get a version record.
             return key == "VersionData"
                        ? RecordText::Encode(tarvolin::TutorialDataCodec::ToGraph({}))
                        : RecordText::Encode(tarvolin::VersionDataCodec::ToGraph(other));
         }},
    };
    for (const char* key : {"UserData", "VersionData", "TutorialData"}) {
        for (const auto& c : corruptions) {
            SCOPED_TRACE(std::string(key) + " holding " + c.name);
            // Three keys times three corruptions give nine rounds. Each starts from an empty
            // store, or copies kept in an earlier round would break the count of one below.
            prefs.DeleteAll();
            log.ClearCaptured();
            UserData user;
            user.AddSteel(BigInteger(int32_t{77}), false);
            Store(user);
            Store(tutorial);
            Store(DataManager::VersionData("1.0.3"));
            std::string bad = c.text(key);
            // Overwrites one of the three good records stored just above, so the other two show
            // whether the damage spreads.
            prefs.SetString(key, bad);
            // An unrelated setting, there to show that a device load does not clear the store; the
            // development test expects the opposite.
            prefs.SetInt("sound", 1);

            Load(false, "1.0.5");
            EXPECT_EQ(CountLogged("Data parsing error."), 1);
            // The error has to be the first line, ahead of what the version check logs.
            EXPECT_EQ(log.captured().front().level, engine::LogLevel::Error);
            const auto kept = KeptCopies();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_EQ(kept[0].record, key);
            EXPECT_EQ(kept[0].cause, "unreadable");
            EXPECT_EQ(kept[0].text, bad);
            EXPECT_EQ(prefs.GetInt("sound"), 1);
            // Compared through std::string, since == on two const char pointers would compare
            // addresses.
            bool userBad = key == std::string("UserData");
            bool tutorialBad = key == std::string("TutorialData");
            EXPECT_EQ(manager->userData().steel.ToString(), userBad ? "0" : "77");
            EXPECT_EQ(manager->tutoData().currentTutoNum(), tutorialBad ? 0 : 1);
            // The version check still ran; a fresh version record already holds the version.
            EXPECT_EQ(Stored<DataManager::VersionData>()._version, "1.0.5");
            EXPECT_EQ(Logged("Version Different"), key != std::string("VersionData"));
            // The fresh record replaced the unreadable text in the store.
            EXPECT_NO_THROW(RecordText::Decode(prefs.GetString(key)));
        }
    }
}

TEST_F(DataManagerLoad, InDevelopmentAnUnreadableRecordClearsTheStoreForAFreshGame) {
    Load(true, "1.0.5");
    manager->tutoData().SetNextTutorial();
    manager->userData().AddSteel(BigInteger(int32_t{900}), true);
    prefs.SetInt("sound", 0);
    // Eight characters, a length Base64 allows, but "!" is outside its alphabet.
    prefs.SetString("UserData", "corrupt!");
    log.ClearCaptured();

    Load(true, "1.0.5");
    EXPECT_EQ(log.captured().front(),
              (engine::LogLine{engine::LogLevel::Error, "Data parsing error."}));
    EXPECT_FALSE(prefs.HasKey("sound"));
    // Every record was kept before the store was cleared, the unreadable one as it was.
    const auto kept = KeptCopies();
    // Three copies, not one: clearing the store would also lose the readable tutorial and version
    // records, so they are kept too, with the cause "cleared" instead of "unreadable".
    ASSERT_EQ(kept.size(), 3u);
    for (const auto& copy : kept) EXPECT_EQ(copy.cause, "cleared");
    EXPECT_EQ(kept[0].record, "UserData");
    EXPECT_EQ(kept[0].text, "corrupt!");
    EXPECT_EQ(manager->userData().steel.ToString(), "0");
    EXPECT_EQ(manager->tutoData().currentTutoNum(), 0);
    EXPECT_EQ(Stored<DataManager::TutorialData>()._currentTutoNum, 0);
    EXPECT_EQ(Stored<UserData>().steel.ToString(), "0");
}

TEST_F(DataManagerLoad, AFailingStoreIsLoggedOnceUntilItWorksAgainAndTheRecordStaysInMemory) {
    Load();
    auto& u = manager->userData();
    prefs.FailWrites(true, "disk full");
    // Three failed saves in a row have to give a single log line, while the additions still count
    // in memory: 3 times 10 is 30.
    for (int i = 0; i < 3; ++i) u.AddSteel(BigInteger(int32_t{10}), true);
    EXPECT_EQ(CountLogged("Could not save \"UserData\": disk full"), 1);
    EXPECT_EQ(log.captured().back().level, engine::LogLevel::Error);
    EXPECT_EQ(u.steel.ToString(), "30");
    // The store still holds the record written by Load, before writes began to fail.
    EXPECT_EQ(Stored<UserData>().steel.ToString(), "0");

    prefs.FailWrites(false);
    // A save writes the whole record, so the first one that works also brings in the earlier
    // additions: 30 + 1 = 31.
    u.AddSteel(BigInteger(int32_t{1}), true);
    EXPECT_EQ(Stored<UserData>().steel.ToString(), "31");
    EXPECT_TRUE(Logged("Saving \"UserData\" works again."));

    // The successful save in between ended the first outage, so a new failure is logged again,
    // with its own reason.
    prefs.FailWrites(true, "read-only");
    u.AddSteel(BigInteger(int32_t{1}), true);
    EXPECT_EQ(CountLogged("Could not save \"UserData\": read-only"), 1);
}

TEST_F(DataManagerLoad, AnOlderRecordIsFittedToTheCurrentTables) {
    // Built with the Stored tag instead of the default constructor, which would size the lists by
    // the current tables. The short lists below have to reach the store as they are.
    UserData old{UserData::Stored{}};
    old.items = {BigInteger(int32_t{4}), BigInteger(int32_t{5})};
    old.weaponLevels = {9};
    old.achievementsStep = {1, 7};
    old.achievementsPoint = {2, 99};
    old.heroBulletLevel = 57;
    old.heroEquippedBulletCostume = -2;
    old.lastWeaponEquippedCostume = 3;
    old.heroBulletInventory = {0};
    Store(old);
    Load();
    const auto& u = manager->userData();
    // Missing entries are added as zero and the present ones stay: two items become three.
    EXPECT_EQ(u.items, (std::vector<BigInteger>{BigInteger(int32_t{4}), BigInteger(int32_t{5}),
                                                BigInteger()}));
    EXPECT_EQ(u.weaponLevels, (std::vector<int32_t>{5, 0}));  // max level of weapon 0 is 5
    // Steps are limited per achievement, so 1 stays and 7 becomes 2. The seven missing entries
    // become 0.
    EXPECT_EQ(u.achievementsStep, (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0, 0, 0}));
    // The point follows the limited step, 99 becoming 4. The third entry is 0 here, although a
    // brand-new record has 1 there.
    EXPECT_EQ(u.achievementsPoint, (std::vector<int32_t>{2, 4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(u.heroBulletLevel, 2);
    // Costumes are limited at both ends: -2 rises to 0, and 3 falls to 2 on the next line.
    EXPECT_EQ(u.heroEquippedBulletCostume, 0);
    EXPECT_EQ(u.lastWeaponEquippedCostume, 2);
    EXPECT_TRUE(Logged("brought in line with the current balance tables; the record as it was is "
                       "kept as copy 1"));
    const auto kept = KeptCopies();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].cause, "fitted");
    // Decoding the copy has to give 57 and not the fitted 2, so the copy must be taken before the
    // record is changed.
    EXPECT_EQ(UserData::Codec::FromGraph(RecordText::Decode(kept[0].text)).heroBulletLevel, 57)
        << "the copy holds the levels the shorter tables took away";
}

// The service object wakes up in a scene and loads from the runtime's store and platform.
TEST_F(DataManagerLoad, AwakeInASceneLoadsThroughTheRuntime) {
    engine::Platform platform(
        engine::Platform::Options{.developmentEnvironment = false, .applicationVersion = "3.0.0"});
    // The runtime holds plain pointers to the store, log and platform. They are set before the
    // scene is built, because the manager reads them when it wakes, and the platform is declared
    // earlier so that it outlives both.
    engine::Runtime runtime;
    runtime.preferences = &prefs;
    runtime.log = &log;
    runtime.platform = &platform;
    engine::Scene scene(runtime);
    // No Load is called here; asking for the instance has to be enough to create the service and
    // load the records.
    DataManager& m = DataManager::instance();
    ASSERT_TRUE(m.loaded());
    EXPECT_EQ(m.versionData()._version, "3.0.0");
    EXPECT_EQ(&DataManager::instance(), &m);
    EXPECT_TRUE(prefs.HasKey("UserData"));
}

}  // namespace
