#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "RecordInspector.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/state/RecordText.h"
#include "game/state/UserData.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordText;
using UserData = tarvolin::DataManager::UserData;
using Value = engine::Preferences::Value;

std::string StoredText(const BigInteger& steel) {
    UserData record;
    record.steel = steel;
    record.steelMaxCount = steel;
    return RecordText::Encode(UserData::Codec::ToGraph(record));
}

class RecordInspectorTest : public ::testing::Test {
protected:
    engine::MemoryPreferences store;
    records::RecordInspector inspector{store};
};

TEST_F(RecordInspectorTest, ABackupIsShownAndPutBackByHandExactlyAsStored) {
    const std::string fresh = StoredText(0);
    const std::string before = StoredText(BigInteger("123456789012345678901234567890"));
    ASSERT_TRUE(store.SetString("UserData", fresh));
    ASSERT_TRUE(store.SetString("UserData.bad", before));

    const auto shown = inspector.Dump();
    EXPECT_EQ(shown["UserData"]["steel"], "0");
    EXPECT_EQ(shown["UserData.bad"]["steel"], "123456789012345678901234567890");
    EXPECT_FALSE(shown.contains("VersionData.bad"));

    EXPECT_EQ(inspector.Get("UserData.bad"), before);
    EXPECT_EQ(inspector.Set("UserData", inspector.Get("UserData.bad")), "");
    EXPECT_EQ(store.GetString("UserData"), before);
    EXPECT_EQ(inspector.Value("UserData.steel"), "123456789012345678901234567890");
}

TEST_F(RecordInspectorTest, SetStoresWhatItIsGivenAndWarnsOfARecordTheGameCannotRead) {
    const std::string warning = inspector.Set("UserData", "not a record");
    EXPECT_EQ(store.GetString("UserData"), "not a record");
    EXPECT_NE(warning.find("UserData.bad"), std::string::npos) << warning;
    EXPECT_EQ(inspector.Set("note", "아무 글"), "") << "keys that are not records take any text";
    EXPECT_EQ(inspector.Get("note"), "아무 글");

    ASSERT_TRUE(store.SetInt("sound", 1));
    inspector.Set("sound", "0");
    EXPECT_EQ(store.AllEntries().back(), (std::pair<std::string, Value>{"sound", 0}));
    EXPECT_THROW(inspector.Set("sound", "off"), std::runtime_error);
    EXPECT_THROW(inspector.Set("sound", "1x"), std::runtime_error);
    EXPECT_EQ(store.GetInt("sound", 7), 0) << "a refused value changes nothing";
    EXPECT_THROW(inspector.Get("UserData.old"), std::runtime_error);
}

TEST_F(RecordInspectorTest, AnUnreadableOrMissingRecordIsNamedWithTheReason) {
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
    for (const auto& text : {message([&] { inspector.Value("UserData.steel"); }),
                             message([&] { inspector.Value("UserData.unreadable"); }),
                             message([&] { inspector.Edit("UserData.steel", "1"); })}) {
        EXPECT_NE(text.find("UserData cannot be read: Base64 text has byte 0x20"), std::string::npos) << text;
    }
    EXPECT_EQ(store.GetString("UserData"), "not a record");
}

TEST_F(RecordInspectorTest, EditChangesOneValueAndTheRecordStillReads) {
    ASSERT_TRUE(store.SetString("UserData", StoredText(10)));
    inspector.Edit("UserData.steel", "5070");
    inspector.Edit("UserData.items[1]", "3");
    const UserData saved = UserData::Codec::FromGraph(RecordText::Decode(store.GetString("UserData")));
    EXPECT_EQ(saved.steel, BigInteger(5070));
    EXPECT_EQ(inspector.Value("UserData.items[1]"), "3");
    EXPECT_ANY_THROW(inspector.Edit("UserData.nothing", "1"));
    EXPECT_ANY_THROW(inspector.Edit("UserData.steel", "12a"));
    EXPECT_EQ(inspector.Value("UserData.steel"), "5070");
}

TEST_F(RecordInspectorTest, AnExportedStoreImportsBackEntryForEntry) {
    ASSERT_TRUE(store.SetString("UserData", StoredText(99)));
    ASSERT_TRUE(store.SetString("UserData.bad", "garbled\ttext \"quoted\""));
    ASSERT_TRUE(store.SetInt("sound", 0));
    ASSERT_TRUE(store.SetString("강철", "타르볼린"));
    std::stringstream file;
    inspector.Export(file);

    engine::MemoryPreferences other;
    ASSERT_TRUE(other.SetString("kept", "a key the file does not name"));
    ASSERT_TRUE(other.SetInt("sound", 1));
    records::RecordInspector(other).Import(file);
    auto expected = store.AllEntries();
    expected.emplace(expected.begin() + 2, "kept", std::string("a key the file does not name"));
    EXPECT_EQ(other.AllEntries(), expected);
}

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
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        std::stringstream file(text);
        EXPECT_THROW(inspector.Import(file), std::runtime_error);
        EXPECT_TRUE(store.AllEntries().empty());
    }
}

}  // namespace
