#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "RecordInspector.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/state/RecordCopies.h"
#include "game/state/RecordText.h"
#include "game/state/UserData.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordText;
using UserData = tarvolin::DataManager::UserData;
using Value = engine::Preferences::Value;

// Records made from different steel values give different texts, so a test can tell by plain
// comparison which record a key or a copy holds. Both steel fields get the same value.
std::string StoredText(const BigInteger& steel) {
    UserData record;
    record.steel = steel;
    record.steelMaxCount = steel;
    return RecordText::Encode(UserData::Codec::ToGraph(record));
}

// The inspector works on the store it is given and sees what a test writes there later, so the
// store is declared first: it is built before the inspector and destroyed after it.
class RecordInspectorTest : public ::testing::Test {
protected:
    engine::MemoryPreferences store;
    records::RecordInspector inspector{store};
};

// What the game keeps, a player lists and brings back with one command; what a restore
// replaces is kept in turn, so a wrong pick is undone the same way.
TEST_F(RecordInspectorTest, KeptCopiesAreListedAndRestoredKeepingWhatTheyReplace) {
    // The clock stands still at 1,800,000,000 seconds after the Unix epoch, which is the
    // 2027-01-15 08:00:00 UTC expected below.
    tarvolin::RecordCopies copies(store, [] { return std::int64_t{1'800'000'000}; });
    const std::string fresh = StoredText(0);
    const std::string before = StoredText(BigInteger("123456789012345678901234567890"));
    ASSERT_TRUE(store.SetString("UserData", fresh));
    ASSERT_EQ(copies.Keep("UserData", "fitted", before), "1");
    ASSERT_EQ(copies.Keep("TutorialData", "unreadable", "damaged"), "2");
    // A rolled copy takes no number: its id is made of the record's name and an age, here
    // UserData@1m.
    ASSERT_TRUE(copies.Roll("UserData", fresh));

    const auto list = inspector.Backups();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["id"], "1");
    EXPECT_EQ(list[0]["date"], "2027-01-15 08:00:00 UTC");
    EXPECT_EQ(list[0]["cause"], "fitted");
    EXPECT_EQ(list[0]["steel"], "123456789012345678901234567890");
    EXPECT_EQ(list[0]["touchCount"], "0");
    EXPECT_EQ(list[1]["record"], "TutorialData");
    // Only copies of UserData are decoded for their steel and touch count, so this row has neither
    // those fields nor a reason why it cannot be read.
    EXPECT_FALSE(list[1].contains("steel"));
    EXPECT_EQ(list[2]["id"], "UserData@1m");
    EXPECT_EQ(inspector.Dump()["copies"], list);

    EXPECT_EQ(inspector.Restore("1"), "");
    EXPECT_EQ(store.GetString("UserData"), before);
    const auto after = copies.List();
    ASSERT_EQ(after.size(), 4u);
    // The restore kept the record it replaced under the next number, 3. Numbered copies are listed
    // ahead of rolled ones, so it stands before UserData@1m.
    EXPECT_EQ(after[2].id, "3");
    EXPECT_EQ(after[2].cause, "restore");
    EXPECT_EQ(after[2].text, fresh);
    EXPECT_EQ(copies.Get("1")->text, before) << "a restore does not use its copy up";

    EXPECT_EQ(inspector.Restore("UserData@1m"), "");
    EXPECT_EQ(store.GetString("UserData"), fresh);
    // Copy 2 holds the text "damaged". It is restored all the same, and the returned text only
    // warns that the game cannot read it.
    EXPECT_NE(inspector.Restore("2").find("cannot read"), std::string::npos);
    // A number that was not given out, a rolled copy that was not made, an empty id and an id of
    // neither form all throw.
    for (const char* id : {"9", "UserData@2m", "", "x"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(inspector.Restore(id), std::runtime_error);
    }
}

// A restore or an import writes several entries, so a store that fails partway must take back
// those already written.
TEST_F(RecordInspectorTest, ARestoreOrImportTheStoreRefusesChangesNothing) {
    tarvolin::RecordCopies copies(store);
    ASSERT_TRUE(store.SetString("UserData", StoredText(1)));
    ASSERT_TRUE(copies.Keep("UserData", "unreadable", StoredText(2)));
    std::stringstream file;
    inspector.Export(file);
    ASSERT_TRUE(store.SetString("UserData", StoredText(3)));
    const auto before = store.AllEntries();
    // The disk fills after one more write: half an import must not stay behind.
    store.FailWritesAfter(1);
    // This import has at least three entries to write: the copy of the record it replaces, the
    // record itself and the file's own copy 1. One write passes and the next is refused, so the
    // comparison after it proves that the first was taken back.
    EXPECT_THROW(inspector.Import(file), std::runtime_error);
    EXPECT_EQ(store.AllEntries(), before);
    // A restore needs two writes here, the copy of the current record and then the restored text.
    EXPECT_THROW(inspector.Restore("1"), std::runtime_error);
    EXPECT_EQ(store.AllEntries(), before);
}

// Every copy also goes into the copies file, before the change it guards; with the store lost
// the copies file alone lists the copies, and one restore into a new store rebuilds every
// record from the newest copies.
TEST_F(RecordInspectorTest, TheCopiesFileOutlivesTheStoreAndRebuildsItsRecords) {
    engine::MemoryPreferences copiesFile;
    std::int64_t now = 1'800'000'000;
    const auto clock = [&now] { return now; };
    tarvolin::RecordCopies copies(store, &copiesFile, clock);
    ASSERT_TRUE(copies.Roll("UserData", StoredText(7)));
    ASSERT_TRUE(copies.Roll("TutorialData", "tutorial text"));
    // Moving the clock on makes the second text of TutorialData newer than the first, which the
    // choice of the newest copy depends on below.
    now += 90;
    ASSERT_TRUE(copies.Keep("UserData", "fitted", StoredText(8)));
    ASSERT_TRUE(copies.Roll("TutorialData", "newer tutorial text"));
    ASSERT_TRUE(store.SetString("UserData", StoredText(9)));
    records::RecordInspector withFile(store, clock, &copiesFile);
    const auto listed = withFile.Backups();
    // Each of the four Roll and Keep calls above left a copy in the list, so both texts of
    // TutorialData are there.
    EXPECT_EQ(listed.size(), 4u) << listed.dump(2);

    // The store refuses the restore: what it replaces is already in the copies file, which is
    // never worse off, and the store is unchanged.
    store.FailWritesAfter(0);
    EXPECT_THROW(withFile.Restore("1"), std::runtime_error);
    store.FailWritesAfter(1'000'000);
    EXPECT_EQ(store.GetString("UserData"), StoredText(9));
    // Copy 1 exists already, so the failed restore took number 2 for the text it was about to
    // replace. The search is for a part of the value because a kept copy stores its record name
    // and cause along with the text.
    EXPECT_NE(copiesFile.GetString(tarvolin::RecordCopies::KeptKey(2)).find(StoredText(9)),
              std::string::npos);

    engine::MemoryPreferences lost;  // the store made anew after the old one died
    records::RecordInspector rebuilt(lost, clock, &copiesFile);
    EXPECT_EQ(rebuilt.Backups().size(), 5u) << "the copy the failed restore kept stays too";
    // The new store holds no record at all, so this restore also brings back TutorialData from its
    // newest copy. There was nothing to replace, so no number is used up.
    EXPECT_EQ(rebuilt.Restore("UserData@1m"), "");
    EXPECT_EQ(lost.GetString("UserData"), StoredText(7));
    EXPECT_EQ(lost.GetString("TutorialData"), "newer tutorial text") << "the newest copy";
    EXPECT_FALSE(lost.HasKey("VersionData")) << "no copy of it: the game makes it fresh";
    // UserData now exists, so this restore rebuilds nothing and touches only its own record. What
    // it replaces becomes copy 3, after 1 from Keep and 2 from the failed restore.
    EXPECT_EQ(rebuilt.Restore("1"), "");
    EXPECT_EQ(lost.GetString("UserData"), StoredText(8));
    EXPECT_EQ(lost.GetString("TutorialData"), "newer tutorial text");
    const auto replaced = tarvolin::RecordCopies(copiesFile).Get("3");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->text, StoredText(7)) << "the restore's own copy is in the copies file";
}

TEST_F(RecordInspectorTest, SetStoresWhatItIsGivenAndWarnsOfARecordTheGameCannotRead) {
    EXPECT_THROW(inspector.Set("UserData", "not a record"), std::runtime_error);
    EXPECT_FALSE(store.HasKey("UserData")) << "refused unless forced";
    const std::string warning = inspector.Set("UserData", "not a record", true);
    EXPECT_EQ(store.GetString("UserData"), "not a record");
    EXPECT_NE(warning.find("keep it as a copy"), std::string::npos) << warning;
    EXPECT_EQ(inspector.Set("note", "아무 글"), "") << "keys that are not records take any text";
    EXPECT_EQ(inspector.Get("note"), "아무 글");

    ASSERT_TRUE(store.SetInt("sound", 1));
    inspector.Set("sound", "0");
    EXPECT_EQ(store.AllEntries().back(), (std::pair<std::string, Value>{"sound", 0}));
    EXPECT_THROW(inspector.Set("sound", "off"), std::runtime_error);
    EXPECT_THROW(inspector.Set("sound", "1x"), std::runtime_error);
    EXPECT_EQ(store.GetInt("sound", 7), 0) << "a refused value changes nothing";
    EXPECT_THROW(inspector.Get("UserData.old"), std::runtime_error);

    ASSERT_TRUE(tarvolin::RecordCopies(store).Keep("UserData", "unreadable", "kept"));
    EXPECT_THROW(inspector.Set(tarvolin::RecordCopies::KeptKey(1), "other"), std::runtime_error);
    EXPECT_EQ(tarvolin::RecordCopies(store).Get("1")->text, "kept");
}

TEST_F(RecordInspectorTest, AnUnreadableOrMissingRecordIsNamedWithTheReason) {
    // Turns the error of a call into its text. A call that does not throw gives "no error", which
    // then fails the search with a readable message.
    const auto message = [&](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([&] { inspector.Value("UserData.steel"); }).find("UserData is not stored"),
              std::string::npos);
    ASSERT_TRUE(store.SetString("UserData", "not a record"));
    // Value and Edit must both stop at the damaged text. The second path names "unreadable", the
    // member that Dump shows in place of such a record, which is not a value that can be asked
    // for.
    for (const auto& text : {message([&] { inspector.Value("UserData.steel"); }),
                             message([&] { inspector.Value("UserData.unreadable"); }),
                             message([&] { inspector.Edit("UserData.steel", "1"); })}) {
        // The letters of "not" are all in the Base64 alphabet, so the first byte refused is the
        // space after them, 0x20.
        EXPECT_NE(text.find("UserData cannot be read: Base64 text has byte 0x20"),
                  std::string::npos)
            << text;
    }
    EXPECT_EQ(store.GetString("UserData"), "not a record");
}

TEST_F(RecordInspectorTest, EditChangesOneValueAndTheRecordStillReads) {
    ASSERT_TRUE(store.SetString("UserData", StoredText(10)));
    inspector.Edit("UserData.steel", "5070");
    inspector.Edit("UserData.items[1]", "3");
    const UserData saved =
        UserData::Codec::FromGraph(RecordText::Decode(store.GetString("UserData")));
    EXPECT_EQ(saved.steel, BigInteger(5070));
    EXPECT_EQ(inspector.Value("UserData.items[1]"), "3");
    EXPECT_ANY_THROW(inspector.Edit("UserData.nothing", "1"));
    // Steel is held as text in the JSON, so "12a" gets as far as the encoding of the record and
    // fails there, before anything is stored. That is why 5070 is still read below.
    EXPECT_ANY_THROW(inspector.Edit("UserData.steel", "12a"));
    EXPECT_EQ(inspector.Value("UserData.steel"), "5070");
}

TEST_F(RecordInspectorTest, AnExportedStoreImportsBackEntryForEntry) {
    ASSERT_TRUE(store.SetString("UserData", StoredText(99)));
    ASSERT_TRUE(store.SetString("note", "garbled\ttext \"quoted\""));
    ASSERT_TRUE(store.SetInt("sound", 0));
    ASSERT_TRUE(store.SetString("강철", "타르볼린"));
    std::stringstream file;
    inspector.Export(file);

    engine::MemoryPreferences other;
    ASSERT_TRUE(other.SetString("kept", "a key the file does not name"));
    ASSERT_TRUE(other.SetInt("sound", 1));
    records::RecordInspector(other).Import(file);
    auto expected = store.AllEntries();
    // Entries are sorted by the bytes of their keys, so "kept" falls between "UserData" and
    // "note". The import leaves it alone but sets "sound" from 1 back to 0.
    expected.emplace(expected.begin() + 1, "kept", std::string("a key the file does not name"));
    EXPECT_EQ(other.AllEntries(), expected);
}

TEST_F(RecordInspectorTest, AnImportKeepsTheRecordItReplacesAndNeverOverwritesACopy) {
    engine::MemoryPreferences source;
    tarvolin::RecordCopies(source).Keep("UserData", "unreadable", "source copy");
    ASSERT_TRUE(source.SetString("UserData", StoredText(99)));
    std::stringstream file;
    records::RecordInspector(source).Export(file);

    tarvolin::RecordCopies copies(store);
    ASSERT_TRUE(copies.Keep("UserData", "unreadable", "target copy"));
    ASSERT_TRUE(store.SetString("UserData", StoredText(5)));
    // Both sides have a copy 1 with a different text. The target keeps its own as 1, the replaced
    // record becomes 2 and the source's copy moves to 3, which is the order of the list below.
    inspector.Import(file);
    EXPECT_EQ(store.GetString("UserData"), StoredText(99));
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& copy : copies.List()) kept.emplace_back(copy.cause, copy.text);
    EXPECT_EQ(kept,
              (std::vector<std::pair<std::string, std::string>>{{"unreadable", "target copy"},
                                                                {"import", StoredText(5)},
                                                                {"unreadable", "source copy"}}));
}

// The file's kept copy 1 is new to a store that has none: the copy this import keeps of the
// record it replaces must not take number 1 and then be overwritten by the file's.
TEST_F(RecordInspectorTest, AnImportNumbersItsOwnCopiesAboveEveryCopyTheFileBrings) {
    engine::MemoryPreferences source;
    tarvolin::RecordCopies(source).Keep("UserData", "unreadable", "source copy");
    ASSERT_TRUE(source.SetString("UserData", StoredText(99)));
    ASSERT_TRUE(source.SetString("TutorialData", "source tutorial"));
    std::stringstream file;
    records::RecordInspector(source).Export(file);

    ASSERT_TRUE(store.SetString("UserData", StoredText(5)));
    ASSERT_TRUE(store.SetString("TutorialData", "target tutorial"));
    inspector.Import(file, true);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& copy : tarvolin::RecordCopies(store).List())
        kept.emplace_back(copy.cause, copy.text);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"import", "target tutorial"}, {"import", StoredText(5)}, {"unreadable", "source copy"}};
    std::sort(kept.begin(), kept.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected) << "every copy is there: none was written over another";
}

// A stored text that is not UTF-8 (written by hand, or by a damaged disk) is shown escaped and
// exported byte for byte.
TEST_F(RecordInspectorTest, TextThatIsNotUtf8IsShownEscapedAndExportedExactly) {
    const std::vector<std::string> texts = {
        std::string("\xff\xfe 강철"), std::string("cut \xEA\xB0"), std::string("\xED\xA0\x80"),
        std::string("\xC0\xAF"), std::string("nul \0 inside", 13)};
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(store.SetString("note" + std::to_string(i), texts[i]));
    ASSERT_TRUE(store.SetString("VersionData", texts[0]));
    tarvolin::RecordCopies(store).Keep("UserData", "unreadable", texts[1]);
    ASSERT_TRUE(store.SetString(tarvolin::RecordCopies::KeptKey(2),
                                "tarvolin-copy 1\n\xffUser\ncause \xC0\n0\ntext"));

    std::string shown;
    ASSERT_NO_THROW(shown = inspector.Dump().dump(2));
    EXPECT_NE(shown.find("unreadable"), std::string::npos);
    EXPECT_EQ(inspector.Backups()[0]["record"], "UserData");
    EXPECT_EQ(inspector.Backups()[1]["record"], "\\xFFUser");
    EXPECT_EQ(inspector.Backups()[1]["cause"], "cause \\xC0");
    std::stringstream file;
    ASSERT_NO_THROW(inspector.Export(file));
    EXPECT_NE(file.str().find("\"base64\""), std::string::npos);

    engine::MemoryPreferences other;
    records::RecordInspector(other).Import(file, true);
    EXPECT_EQ(other.AllEntries(), store.AllEntries());
    EXPECT_EQ(records::RecordInspector(other).Get("note1"), texts[1]);
}

// Each text fails a different check: empty, not an object, no mark, another format number, a
// nested object, a fraction, a number too large for int, null, bad Base64, and a Base64 object
// with a second member.
TEST_F(RecordInspectorTest, AFileThatIsNotAWholeExportWritesNothing) {
    const char* files[] = {
        "",
        "[1, 2]",
        R"({"UserData": "AAEAAAD"})",
        R"({"tarvolin-store": 2, "values": {}})",
        R"({"tarvolin-store": 1, "values": {"a": "fine", "b": {"nested": 1}}})",
        R"({"tarvolin-store": 1, "values": {"a": "fine", "b": 1.5}})",
        R"({"tarvolin-store": 1, "values": {"a": "fine", "b": 4294967296}})",
        R"({"tarvolin-store": 1, "values": {"a": "fine", "b": null}})",
        R"({"tarvolin-store": 1, "values": {"a": "fine", "b": {"base64": "%%"}}})",
        R"({"tarvolin-store": 1, "values": {"a": "fine", "b": {"base64": "AA==", "x": 1}}})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        std::stringstream file(text);
        EXPECT_THROW(inspector.Import(file), std::runtime_error);
        // Where a file has the good value "a", it comes before the bad "b", so an import that
        // wrote each value as it checked it would leave "a" behind.
        EXPECT_TRUE(store.AllEntries().empty());
    }
}

}  // namespace

namespace {

std::string ExportOf(const nlohmann::json& values) {
    return nlohmann::json{{"tarvolin-store", 1}, {"values", values}}.dump();
}

// The limits hold forced or not, for set and import alike, and a refusal writes nothing.
TEST_F(RecordInspectorTest, NothingPastTheLimitsIsStoredEvenForced) {
    ASSERT_TRUE(store.SetString("UserData", StoredText(5)));
    const auto before = store.AllEntries();
    const std::string longest(records::RecordInspector::kMaxValueLength, 'A');
    const std::string tooLong = longest + "A";
    EXPECT_EQ(records::RecordInspector::kMaxValueLength, RecordText::kMaxTextLength);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "forced" : "not forced");
        EXPECT_THROW(inspector.Set("UserData", tooLong, force), std::runtime_error);
        EXPECT_THROW(inspector.Set("note", tooLong, force), std::runtime_error);
        std::stringstream file(ExportOf({{"note", tooLong}}));
        EXPECT_THROW(inspector.Import(file, force), std::runtime_error);
        EXPECT_EQ(store.AllEntries(), before);
    }
    EXPECT_EQ(inspector.Set("note", longest), "") << "the limit itself is allowed";

    // One key past the cap: the file is refused before a single value is looked at.
    std::string many = R"({"tarvolin-store": 1, "values": {)";
    for (std::size_t i = 0; i <= records::RecordInspector::kMaxImportKeys; ++i)
        many += (i ? ",\"" : "\"") + std::to_string(i) + "\":0";
    many += "}}";
    std::stringstream file(many);
    try {
        inspector.Import(file, true);
        ADD_FAILURE() << "a file over the key cap was imported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("keys"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(store.HasKey("0"));
}

// A command that cannot read what it would replace cannot keep it, so it replaces nothing.
TEST_F(RecordInspectorTest, WhatCannotBeReadIsNotReplaced) {
    ASSERT_TRUE(store.SetString("UserData", StoredText(5)));
    const auto before = store.AllEntries();
    store.FailReads(true);
    std::stringstream file(ExportOf({{"UserData", StoredText(6)}}));
    EXPECT_THROW(inspector.Set("UserData", StoredText(6)), std::runtime_error);
    EXPECT_THROW(inspector.Import(file), std::runtime_error);
    EXPECT_THROW(inspector.Edit("UserData.steel", "6"), std::runtime_error);
    store.FailReads(false);
    EXPECT_EQ(store.AllEntries(), before);
}

// The copies file outlives a lost store: a kept copy there is never overwritten by an import
// either, whose copy of the same number takes a new one.
TEST_F(RecordInspectorTest, AnImportNeverOverwritesACopyInTheCopiesFile) {
    engine::MemoryPreferences copiesFile;
    ASSERT_TRUE(tarvolin::RecordCopies(copiesFile).Keep("UserData", "fitted", "only in the file"));
    records::RecordInspector withFile(store, tarvolin::RecordCopies::SystemNow, &copiesFile);
    engine::MemoryPreferences source;
    ASSERT_TRUE(tarvolin::RecordCopies(source).Keep("UserData", "unreadable", "from the export"));
    std::stringstream file;
    records::RecordInspector(source).Export(file);
    withFile.Import(file);
    EXPECT_EQ(tarvolin::RecordCopies(copiesFile).Get("1")->text, "only in the file");
    std::vector<std::string> kept;
    for (const auto& copy : tarvolin::RecordCopies(store, &copiesFile).List())
        kept.push_back(copy.text);
    EXPECT_EQ(kept, (std::vector<std::string>{"only in the file", "from the export"}));
}

}  // namespace
