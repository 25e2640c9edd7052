/*
 * Checks that records survive being stored as text, and tests the two layers beneath that text:
 * the growing byte buffer and Base64. A record's codec turns it into a graph, RecordText encodes
 * the graph to text, and RoundTrip runs the same path backwards to get a new record. The tests
 * compare values, shared big integers, the zero padding after the stream and the exact buffer
 * capacities. Stored text depends on those capacities, so a change in how the buffer grows changes
 * the saved bytes even when the record stays the same.
 */
#include <limits>

#include "StateFixture.h"
#include "game/state/Base64.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialDataCodec.h"
#include "game/state/UserDataCodec.h"
#include "game/state/VersionDataCodec.h"
#include "game/state/nrbf/NrbfWriter.h"
#include "game/state/nrbf/WorkingBuffer.h"

namespace {

using tarvolin::BigInteger;
using tarvolin::RecordText;
using DataManager = tarvolin::DataManager;
using UserData = DataManager::UserData;

BigInteger Big(std::string_view digits) { return BigInteger(digits); }

// Works for any record type whose nested Codec offers ToGraph and FromGraph. The result is built
// from the text alone, so nothing can leak over from the original object.
template <class T>
T RoundTrip(const T& record) {
    return T::Codec::FromGraph(RecordText::Decode(RecordText::Encode(T::Codec::ToGraph(record))));
}

// Compares field by field with EXPECT, so one run reports every field that differs. A field added
// to UserData goes unchecked here until it gets its own line.
void ExpectSame(const UserData& a, const UserData& b) {
    EXPECT_EQ(a._lastLoginDate, b._lastLoginDate);
    EXPECT_EQ(a.steel, b.steel);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.heroBulletLevel, b.heroBulletLevel);
    EXPECT_EQ(a.heroEquippedBulletCostume, b.heroEquippedBulletCostume);
    EXPECT_EQ(a.heroBulletInventory, b.heroBulletInventory);
    EXPECT_EQ(a.heroCostumeLevel, b.heroCostumeLevel);
    EXPECT_EQ(a.heroEquippedCostume, b.heroEquippedCostume);
    EXPECT_EQ(a.heroCostumeInventory, b.heroCostumeInventory);
    EXPECT_EQ(a.heroWeaponLevel, b.heroWeaponLevel);
    EXPECT_EQ(a.heroEquippedWeaponCostume, b.heroEquippedWeaponCostume);
    EXPECT_EQ(a.heroWeaponInventory, b.heroWeaponInventory);
    EXPECT_EQ(a.weaponLevels, b.weaponLevels);
    EXPECT_EQ(a.steelSheetLevel, b.steelSheetLevel);
    EXPECT_EQ(a.steelSheetEquippedCostume, b.steelSheetEquippedCostume);
    EXPECT_EQ(a.lastWeaponLevel, b.lastWeaponLevel);
    EXPECT_EQ(a.lastWeaponEquippedCostume, b.lastWeaponEquippedCostume);
    EXPECT_EQ(a.lastWeaponInventory, b.lastWeaponInventory);
    EXPECT_EQ(a.lastWeaponTouchCount, b.lastWeaponTouchCount);
    EXPECT_EQ(a.touchCount, b.touchCount);
    EXPECT_EQ(a.itemUseCount, b.itemUseCount);
    EXPECT_EQ(a.steelMaxCount, b.steelMaxCount);
    EXPECT_EQ(a.playTime, b.playTime);
    EXPECT_EQ(a.achievementsStep, b.achievementsStep);
    EXPECT_EQ(a.achievementsPoint, b.achievementsPoint);
    EXPECT_EQ(a.rateComplete, b.rateComplete);
    EXPECT_EQ(a.shareComplete, b.shareComplete);
}

class RecordRoundTrip : public StateTest {};

TEST_F(RecordRoundTrip, PlayerRecordKeepsEveryFieldExactly) {
    UserData d;
    d._lastLoginDate =
        tarvolin::DateTime::FromTicks(637000000000000000ull, tarvolin::DateTime::Kind::Local);
    d.steel = Big("1606938044258990275541962092341162602522202993782792835301376");  // 2^200
    d.steelMaxCount = Big("99999999999999999999999999999999999999999999999999999999999999999");
    d.touchCount = Big("-12345678901234567890123");
    // The lowest int64 has no positive counterpart in 64 bits, so code that negates it to get the
    // magnitude would overflow.
    d.itemUseCount = BigInteger(int64_t{std::numeric_limits<int64_t>::min()});
    // Zero, a positive and a negative value side by side cover each sign a big integer can have
    // inside a list.
    d.items = {BigInteger(), Big("999999"), BigInteger(int32_t{-1})};
    d.heroBulletInventory = {0, 2, 1};
    d.heroCostumeInventory = {};
    d.heroWeaponInventory = {3, 1, 0, 2, 5, 4};  // grows the list past its first capacity
    d.lastWeaponInventory = {};
    d.weaponLevels = {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    d.heroBulletLevel = -3;
    d.playTime = std::numeric_limits<uint64_t>::max() - 1;
    d.achievementsStep = {};
    d.rateComplete = true;
    d.shareComplete = true;
    ExpectSame(RoundTrip(d), d);
}

TEST_F(RecordRoundTrip, SharedSteelAndLargestSteelStayOneValueAfterAReload) {
    UserData d;
    // AddSteel raises the largest steel along with the current one and leaves both fields sharing
    // one value, which the assertion below confirms before the round trip is judged.
    d.AddSteel(Big("123456789012345678901234567890"), false);
    ASSERT_TRUE(d.steel.SharesWith(d.steelMaxCount));
    UserData back = RoundTrip(d);
    EXPECT_TRUE(back.steel.SharesWith(back.steelMaxCount));
    EXPECT_EQ(back.steelMaxCount.ToString(), "123456789012345678901234567890");

    // Equal but separately made values stay separate objects.
    d.steelMaxCount = Big("123456789012345678901234567890");
    EXPECT_FALSE(RoundTrip(d).steel.SharesWith(RoundTrip(d).steelMaxCount));
}

TEST_F(RecordRoundTrip, VersionAndTutorialRecordsKeepTheirFields) {
    DataManager::VersionData v("2.1.0");
    // The empty text must stay an entry of its own, and the Korean one takes more bytes than
    // characters, so a length counted in characters would cut it short.
    v.updateVersions = {"1.0.0", "", "한국어 2.0"};
    // Set while _lastVersion is still empty: the flag and the value must be stored independently,
    // so that neither is derived from the other on loading.
    v._lastVersionSet = true;
    auto back = RoundTrip(v);
    EXPECT_EQ(back._version, "2.1.0");
    EXPECT_EQ(back.updateVersions, v.updateVersions);
    EXPECT_TRUE(back._lastVersionSet);
    EXPECT_FALSE(back._lastVersion.has_value());

    v._lastVersion = "0.9";
    v.updateVersions.clear();
    back = RoundTrip(v);
    EXPECT_EQ(back._lastVersion, std::optional<std::string>("0.9"));
    EXPECT_TRUE(back.updateVersions.empty());

    DataManager::TutorialData t;
    t._currentTutoNum = -7;
    EXPECT_EQ(RoundTrip(t)._currentTutoNum, -7);
}

// The stored bytes are the whole working buffer: the stream, then zeros to the capacity.
TEST_F(RecordRoundTrip, StoredTextDecodesToThePaddedBufferWithZerosAfterTheEnd) {
    struct Case {
        const char* name;
        int words;  // size of a big integer that makes the record longer
    };
    // The words are multiplied by nine digits: 40 gives a number of 360 digits and 400 one of
    // 3600, so the padding is checked at three different record sizes.
    for (Case c : {Case{"fresh", 0}, Case{"medium", 40}, Case{"large", 400}}) {
        SCOPED_TRACE(c.name);
        UserData d;
        if (c.words > 0) d.steel = Big(std::string(static_cast<std::size_t>(c.words) * 9, '9'));
        auto graph = tarvolin::UserDataCodec::ToGraph(d);
        auto buffer = tarvolin::nrbf::Writer::Write(graph);
        auto bytes = tarvolin::Base64::Decode(RecordText::Encode(graph));
        // An ASSERT, because the checks below index bytes by the buffer's length.
        ASSERT_EQ(bytes.size(), buffer.capacity());
        // At least one padding byte must exist, or the loop over the zeros would pass without
        // checking anything.
        EXPECT_GT(bytes.size(), buffer.length());
        EXPECT_EQ(bytes[buffer.length() - 1], 11) << "the stream ends with MessageEnd";
        for (std::size_t i = buffer.length(); i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
    }
}

TEST(WorkingBuffer, GrowsFrom256ByDoublingUnlessOneWriteNeedsMore) {
    struct Step {
        std::size_t write;
        std::size_t capacity;
    };
    tarvolin::nrbf::WorkingBuffer buffer;
    std::vector<uint8_t> data(5000, 0xAB);
    // The running totals are 1, 256, 257, 457, 557, 3557 and 3558. Filling all 256 bytes does not
    // grow the buffer, but byte 257 doubles it to 512, and 557 doubles it to 1024. Twice 1024 is
    // too small for 3557, so the capacity becomes exactly 3557, and the next single byte doubles
    // that to 7114.
    for (Step s : {Step{1, 256}, Step{255, 256}, Step{1, 512}, Step{200, 512}, Step{100, 1024},
                   Step{3000, 3557}, Step{1, 7114}}) {
        buffer.Write(data.data(), s.write);
        EXPECT_EQ(buffer.capacity(), s.capacity) << "after a write of " << s.write;
    }
    EXPECT_EQ(buffer.length(), 3558u);
    // Index 3557 holds the last byte written and 3558 is the first unused one, which must read as
    // zero.
    EXPECT_EQ(buffer.buffer()[3557], 0xAB);
    EXPECT_EQ(buffer.buffer()[3558], 0);
}

TEST(Base64, EncodesTheStandardVectorsAndDecodesThemBack) {
    struct Case {
        std::string_view plain, encoded;
    };
    // Lengths 0 to 6 cover each padding case twice or more. The last input splits into the 6-bit
    // values 62, 63, 63, 62, which reach the two symbols of the alphabet that are not letters or
    // digits.
    for (Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                   Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
                   Case{"\xfb\xff\xfe", "+//+"}}) {
        std::vector<uint8_t> bytes(c.plain.begin(), c.plain.end());
        EXPECT_EQ(tarvolin::Base64::Encode(bytes), c.encoded);
        EXPECT_EQ(tarvolin::Base64::Decode(c.encoded), bytes);
    }
}

TEST(Base64, RejectsMalformedTextNamingTheProblem) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Positions count bytes from 0, so the two-byte é is reported by its first byte, 0xC3. "Z==="
    // fails because one symbol carries only 6 bits, less than a byte, and a trailing newline is
    // not skipped but makes the length 5.
    for (const Case& c :
         std::vector<Case>{{"Zm9", "not a whole number of 4-character groups"},
                           {"Zm9vY", "truncated"},
                           {"Zm9v!A==", "\"!\" at position 4"},
                           {"Zm 9", "byte 0x20 at position 2"},
                           {"Zg==Zm9v", "padding may not stand"},
                           {"Z===", "padding may not stand"},
                           {"Zm9v\n", "not a whole number"},
                           {std::string("Zm\xc3\xa9"), "byte 0xC3 at position 2"}}) {
        SCOPED_TRACE(c.text);
        try {
            tarvolin::Base64::Decode(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const tarvolin::Base64Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
