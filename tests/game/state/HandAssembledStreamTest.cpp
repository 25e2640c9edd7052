// Streams assembled byte by byte from the published record layouts, checked against our reader
// and our writer.
#include <string>

#include "StateFixture.h"
#include "StreamBytes.h"
#include "game/state/RecordLayouts.h"
#include "game/state/TutorialDataCodec.h"
#include "game/state/UserDataCodec.h"
#include "game/state/VersionDataCodec.h"
#include "game/state/nrbf/NrbfReader.h"
#include "game/state/nrbf/NrbfWriter.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordLayouts;
using DataManager = tarvolin::DataManager;

// Has to stay above kBigList, which is built from it: objects in one source file are initialized
// in order of declaration.
const std::string kLib(RecordLayouts::kLibrary);
// A generic list's type name spells out its element type together with that type's library. Int32
// and String come from the core library, BigInteger from the game's own, so the three names cannot
// share one suffix.
const std::string kIntList = "System.Collections.Generic.List`1[[System.Int32, " +
                             std::string(RecordLayouts::kCoreLibrary) + "]]";
const std::string kStringList = "System.Collections.Generic.List`1[[System.String, " +
                                std::string(RecordLayouts::kCoreLibrary) + "]]";
const std::string kBigList = "System.Collections.Generic.List`1[[BigInteger, " + kLib + "]]";

// The writer's buffer can be larger than what was written, so only the first length() bytes are
// taken. Trailing spare bytes would break the byte comparisons.
std::vector<uint8_t> Written(const tarvolin::nrbf::Graph& graph) {
    auto buffer = tarvolin::nrbf::Writer::Write(graph);
    return {buffer.buffer().begin(), buffer.buffer().begin() + static_cast<long>(buffer.length())};
}

StreamBytes TutorialStream(int32_t progress) {
    StreamBytes s;
    // The root object is number 1 and the library takes 2, which is why further objects are
    // numbered from 3.
    s.Header(1).Library(2, kLib);
    // Record type 5 is a class with member names, member types and a library id.
    s.U8(5).ClassInfo(1, "DataManager+TutorialData", {"_currentTutoNum"});
    s.U8(0).U8(8).I32(2);  // member types: Primitive Int32; library 2
    s.I32(progress);
    return s.End();
}

StreamBytes VersionStream() {
    StreamBytes s;
    s.Header(1).Library(2, kLib);
    s.U8(5).ClassInfo(1, "DataManager+VersionData",
                      {"_version", "updateVersions", "_lastVersionSet", "_lastVersion"});
    // Member kinds are string, system class, primitive and string. Extra information follows just
    // for the two that need it: the list's class name and 1 for Boolean. The closing 2 is the
    // library id.
    s.Raw({1, 3, 0, 1}).Lps(kStringList).U8(1).I32(2);
    // The list is referred to as object 4 before it appears; objects met inside the root are
    // written after it.
    s.String(3, "1.0.3").Ref(4).U8(1).Null();
    // Type 4 is a class of the core library, so unlike type 5 it ends without a library id.
    s.U8(4).ClassInfo(4, kStringList, {"_items", "_size", "_version"});
    s.Raw({6, 0, 0}).U8(8).U8(8);
    // Items in object 5, then _size 2 and _version 2. In these streams _version equals the size,
    // and the writer is expected to do the same.
    s.Ref(5).I32(2).I32(2);
    s.U8(17).I32(5).I32(4);  // ArraySingleString of capacity 4
    // Two strings fill two of the four slots; record 13 closes the array with a run of two nulls.
    s.String(6, "1.0.1").String(7, "1.0.2").U8(13).U8(2);
    return s.End();
}

TEST(HandAssembledStream, TutorialRecordReadsAndMatchesOurWriterByteForByte) {
    // The same bytes are used in both directions, so a mistake shared by reader and writer cannot
    // cancel itself out.
    auto bytes = TutorialStream(1).bytes();
    auto read = tarvolin::TutorialDataCodec::FromGraph(tarvolin::nrbf::Reader::Read(bytes));
    EXPECT_EQ(read._currentTutoNum, 1);

    DataManager::TutorialData record;
    record._currentTutoNum = 1;
    EXPECT_EQ(Written(tarvolin::TutorialDataCodec::ToGraph(record)), bytes);
}

TEST(HandAssembledStream, VersionRecordWithStringsListAndNullReadsAndMatchesOurWriter) {
    auto bytes = VersionStream().bytes();
    auto read = tarvolin::VersionDataCodec::FromGraph(tarvolin::nrbf::Reader::Read(bytes));
    EXPECT_EQ(read._version, "1.0.3");
    EXPECT_EQ(read.updateVersions, (std::vector<std::string>{"1.0.1", "1.0.2"}));
    EXPECT_TRUE(read._lastVersionSet);
    EXPECT_FALSE(read._lastVersion.has_value());

    DataManager::VersionData record("1.0.3");
    record.updateVersions = {"1.0.1", "1.0.2"};
    record._lastVersionSet = true;
    EXPECT_EQ(Written(tarvolin::VersionDataCodec::ToGraph(record)), bytes);
}

// The full player record as the platform serializer lays it out: the root's members refer to
// objects 3 to 13 in member order (steelMaxCount refers back to steel, 3), the objects follow
// in that order, each one's own references being numbered as they are met.
StreamBytes UserStream() {
    StreamBytes s;
    s.Header(1).Library(2, kLib);
    s.U8(5).ClassInfo(1, "DataManager+UserData",
                      {"_lastLoginDate",
                       "steel",
                       "items",
                       "heroBulletLevel",
                       "heroEquippedBulletCostume",
                       "heroBulletInventory",
                       "heroCostumeLevel",
                       "heroEquippedCostume",
                       "heroCostumeInventory",
                       "heroWeaponLevel",
                       "heroEquippedWeaponCostume",
                       "heroWeaponInventory",
                       "weaponLevels",
                       "steelSheetLevel",
                       "steelSheetEquippedCostume",
                       "lastWeaponLevel",
                       "lastWeaponEquippedCostume",
                       "lastWeaponInventory",
                       "lastWeaponTouchCount",
                       "touchCount",
                       "itemUseCount",
                       "steelMaxCount",
                       "playTime",
                       "achievementsStep",
                       "achievementsPoint",
                       "rateComplete",
                       "shareComplete"});
    // Binary types of the 27 members.
    s.Raw({0, 4, 3, 0, 0, 3, 0, 0, 3, 0, 0, 3, 3, 0, 0, 0, 0, 3, 0, 4, 4, 4, 0, 3, 3, 0, 0});
    // The details for those kinds, in member order: 13 is DateTime, 8 Int32, 16 UInt64 and 1
    // Boolean. A game class adds its name and library id, a core library class just its name.
    s.U8(13)
        .Lps("BigInteger")
        .I32(2)
        .Lps(kBigList)
        .U8(8)
        .U8(8)
        .Lps(kIntList)
        .U8(8)
        .U8(8)
        .Lps(kIntList)
        .U8(8)
        .U8(8)
        .Lps(kIntList)
        .Lps(kIntList)
        .U8(8)
        .U8(8)
        .U8(8)
        .U8(8)
        .Lps(kIntList)
        .U8(8)
        .Lps("BigInteger")
        .I32(2)
        .Lps("BigInteger")
        .I32(2)
        .Lps("BigInteger")
        .I32(2)
        .U8(16)
        .Lps(kIntList)
        .Lps(kIntList)
        .U8(1)
        .U8(1);
    s.I32(2);  // library of the record class
    // Member values.
    s.U64(0x4000000000000123ull);  // _lastLoginDate: 0x123 ticks, UTC
    // From steel to weaponLevels: big integers and lists appear as references, plain numbers in
    // place. So heroBulletLevel is 2, heroEquippedBulletCostume 1, and heroBulletInventory is
    // object 5.
    s.Ref(3).Ref(4).I32(2).I32(1).Ref(5).I32(3).I32(2).Ref(6).I32(1).I32(0).Ref(7).Ref(8);
    // From steelSheetLevel to achievementsPoint. Ref(3), between itemUseCount and playTime, is
    // steelMaxCount sharing steel's object; it takes no new number, so achievementsStep is 12.
    s.I32(1).I32(0).I32(2).I32(1).Ref(9).I32(77).Ref(10).Ref(11).Ref(3).U64(42).Ref(12).Ref(13);
    s.U8(1).U8(0);
    // 3: steel.
    s.U8(5).ClassInfo(3, "BigInteger", {"m_digits"}).U8(4).Lps("DigitsArray").I32(2).I32(2).Ref(14);
    // 4: items.
    s.U8(4).ClassInfo(4, kBigList, {"_items", "_size", "_version"});
    // _items is an array of a game class, hence kind 4 with name and library. Its three entries
    // sit in object 15, which has room for four.
    s.Raw({4, 0, 0}).Lps("BigInteger[]").I32(2).U8(8).U8(8).Ref(15).I32(3).I32(3);
    // 5 to 9: the five lists of Int32 (the first one carries the metadata).
    s.U8(4).ClassInfo(5, kIntList, {"_items", "_size", "_version"});
    s.Raw({7, 0, 0}).U8(8).U8(8).U8(8).Ref(16).I32(2).I32(2);
    // Borrows names and types from object 5 and writes values alone, so object 5 has to come first
    // in the stream.
    s.ClassWithId(6, 5).Ref(17).I32(1).I32(1);
    s.ClassWithId(7, 5).Ref(18).I32(1).I32(1);
    s.ClassWithId(8, 5).Ref(19).I32(2).I32(2);
    s.ClassWithId(9, 5).Ref(20).I32(1).I32(1);
    // 10, 11: touchCount, itemUseCount.
    s.ClassWithId(10, 3).Ref(21);
    s.ClassWithId(11, 3).Ref(22);
    // 12, 13: achievementsStep, achievementsPoint.
    s.ClassWithId(12, 5).Ref(23).I32(9).I32(9);
    s.ClassWithId(13, 5).Ref(24).I32(9).I32(9);
    // 14: steel's digits (5 held in 4 words).
    s.U8(5).ClassInfo(14, "DigitsArray", {"m_data", "m_dataUsed"});
    // Kind 7 is a primitive array, here of UInt32 (15), followed by an Int32 count. Steel refers
    // to object 25 for its words and uses one of them.
    s.Raw({7, 0}).U8(15).U8(8).I32(2).Ref(25).I32(1);
    // 15: the items' array: three big integers and one empty slot.
    s.U8(7).I32(15).U8(0).I32(1).I32(4).U8(4).Lps("BigInteger").I32(2);
    s.Ref(26).Ref(27).Ref(28).Null();
    // The inventory is {0, 2}; the last two zeros are spare capacity, cut off by the _size of 2 in
    // object 5.
    s.Int32Array(16, {0, 2, 0, 0});
    s.Int32Array(17, {0, 0, 0, 0});
    s.Int32Array(18, {0, 0, 0, 0});
    s.Int32Array(19, {4, 1, 0, 0});
    s.Int32Array(20, {0, 0, 0, 0});
    s.ClassWithId(21, 14).Ref(29).I32(1);
    s.ClassWithId(22, 14).Ref(30).I32(2);  // itemUseCount: -1
    s.Int32Array(23, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s.Int32Array(24, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s.UInt32Array(25, {5, 0, 0, 0});
    s.ClassWithId(26, 3).Ref(31);
    s.ClassWithId(27, 3).Ref(32);
    s.ClassWithId(28, 3).Ref(33);
    // A default-constructed zero has two words, while one made from an int64_t has four, as in
    // object 36. Both read as 0, but the bytes differ.
    s.UInt32Array(29, {0, 0});
    // -1 is stored as sign-filled words, two of them counted as used.
    s.UInt32Array(30, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
    s.ClassWithId(31, 14).Ref(34).I32(1);
    s.ClassWithId(32, 14).Ref(35).I32(1);
    s.ClassWithId(33, 14).Ref(36).I32(1);
    s.UInt32Array(34, {7, 0, 0, 0});
    s.UInt32Array(35, {0, 0});
    s.UInt32Array(36, {0, 0, 0, 0});
    return s.End();
}

// Derives from the state fixture because a default UserData takes its list sizes from the test
// tables.
class HandAssembledUserRecord : public StateTest {
protected:
    UserData Expected() {
        UserData d;  // sized by the test tables: 2 support weapons, 9 achievements
        d._lastLoginDate = tarvolin::DateTime::FromTicks(0x123, tarvolin::DateTime::Kind::Utc);
        d.steel = BigInteger(int64_t{5});
        // Copied from steel rather than built again from 5. A separate value would get an object
        // of its own and shift the numbers after it.
        d.steelMaxCount = d.steel;
        // The middle zero is default-constructed and the last comes from an int64_t, matching the
        // two-word and four-word arrays 35 and 36.
        d.items = {BigInteger(int64_t{7}), BigInteger(), BigInteger(int64_t{0})};
        d.heroBulletLevel = 2;
        d.heroEquippedBulletCostume = 1;
        d.heroBulletInventory = {0, 2};
        d.heroCostumeLevel = 3;
        d.heroEquippedCostume = 2;
        d.heroWeaponLevel = 1;
        d.weaponLevels = {4, 1};
        d.steelSheetLevel = 1;
        d.lastWeaponLevel = 2;
        d.lastWeaponEquippedCostume = 1;
        d.lastWeaponTouchCount = 77;
        d.itemUseCount = BigInteger(int64_t{-1});
        d.playTime = 42;
        d.rateComplete = true;
        // Members not set above keep their defaults, which the stream spells out too, such as
        // inventories of {0} and points of {1, 1, 1, 0, ...}.
        return d;
    }
};

TEST_F(HandAssembledUserRecord, ReaderDecodesEveryMemberAndKeepsTheSharedValue) {
    auto d = tarvolin::UserDataCodec::FromGraph(tarvolin::nrbf::Reader::Read(UserStream().bytes()));
    // The stored number 0x4000000000000123 carries the kind in its top two bits, 01 for UTC, and
    // the ticks in the other 62.
    EXPECT_EQ(d._lastLoginDate.ticks(), 0x123u);
    EXPECT_EQ(d._lastLoginDate.kind(), 1);
    EXPECT_EQ(d.steel.ToString(), "5");
    // Equal digits are not enough: both members referred to object 3, and that sharing has to
    // survive reading.
    EXPECT_TRUE(d.steel.SharesWith(d.steelMaxCount));
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0].ToString(), "7");
    EXPECT_EQ(d.heroBulletLevel, 2);
    EXPECT_EQ(d.heroBulletInventory, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(d.heroCostumeLevel, 3);
    EXPECT_EQ(d.weaponLevels, (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(d.lastWeaponTouchCount, 77);
    EXPECT_EQ(d.itemUseCount.ToString(), "-1");
    EXPECT_EQ(d.touchCount.ToString(), "0");
    EXPECT_EQ(d.playTime, 42u);
    EXPECT_EQ(d.achievementsPoint, (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(d.rateComplete);
    EXPECT_FALSE(d.shareComplete);
}

TEST_F(HandAssembledUserRecord, WriterLaysTheRecordOutExactlyAsAssembled) {
    // Comparing bytes also covers what the decoded values hide: object numbering, spare capacity
    // and list versions.
    EXPECT_EQ(Written(tarvolin::UserDataCodec::ToGraph(Expected())), UserStream().bytes());
}

}  // namespace
