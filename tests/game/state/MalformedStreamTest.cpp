// Untrusted stored text: every malformed stream is an error naming what was wrong, never a
// crash or an allocation sized by an untrusted count.
#include <functional>

#include "StateFixture.h"
#include "StreamBytes.h"
#include "game/state/Base64.h"
#include "game/state/RecordError.h"
#include "game/state/RecordLayouts.h"
#include "game/state/RecordText.h"
#include "game/state/TutorialDataCodec.h"
#include "game/state/UserDataCodec.h"
#include "game/state/VersionDataCodec.h"
#include "game/state/nrbf/NrbfWriter.h"

namespace {

using tarvolin::RecordError;
using tarvolin::RecordLayouts;
using tarvolin::RecordText;
using DataManager = tarvolin::DataManager;

const std::string kLib(RecordLayouts::kLibrary);

std::string Text(const std::vector<uint8_t>& bytes) { return tarvolin::Base64::Encode(bytes); }

// The full path a stored text takes when a record loads.
template <class Codec>
std::string LoadError(const std::string& text) {
    try {
        // Text decoding, stream reading and the codec's own checks run in one try block, so a case
        // can target whichever layer it likes. The resulting record is dropped.
        Codec::FromGraph(RecordText::Decode(text));
    } catch (const RecordError& e) {
        return e.what();
    }
    // Stands for success; no expected message contains it, so an accepted stream fails its case.
    // Exceptions of other types are not caught and fail the test as well.
    return "(accepted)";
}

// A tutorial record whose one member is written by `member`.
StreamBytes Tutorial(const std::function<void(StreamBytes&)>& member,
                     std::string_view name = "DataManager+TutorialData",
                     std::string_view library = kLib) {
    StreamBytes s;
    s.Header(1)
        .Library(2, library)
        .U8(5)
        .ClassInfo(1, name, {"_currentTutoNum"})
        .U8(0)
        .U8(8)
        .I32(2);
    // `member` writes the value and whatever follows, including the end record, so a case can
    // leave the end out.
    member(s);
    return s;
}

// A version record; `list` writes the object the list member refers to (id 4).
StreamBytes Version(const std::function<void(StreamBytes&)>& list) {
    StreamBytes s;
    s.Header(1).Library(2, kLib);
    s.U8(5).ClassInfo(1, "DataManager+VersionData",
                      {"_version", "updateVersions", "_lastVersionSet", "_lastVersion"});
    s.Raw({1, 3, 0, 1})
        .Lps("System.Collections.Generic.List`1[[System.String, " +
             std::string(RecordLayouts::kCoreLibrary) + "]]")
        .U8(1)
        .I32(2);
    // Id 3 is taken by this string, and Ref(4) is open until `list` writes object 4. The cases for
    // duplicate ids and dangling references build on these two facts.
    s.String(3, "1.0").Ref(4).U8(0).Null();
    list(s);
    return s;
}

// The list class of `updateVersions` (object 4), up to its member values.
void ListClass(StreamBytes& b) {
    b.U8(4).ClassInfo(4,
                      "System.Collections.Generic.List`1[[System.String, " +
                          std::string(RecordLayouts::kCoreLibrary) + "]]",
                      {"_items", "_size", "_version"});
    b.Raw({6, 0, 0}).U8(8).U8(8);
}

StreamBytes StringList(int32_t size, const std::function<void(StreamBytes&)>& items) {
    return Version([&](StreamBytes& b) {
        ListClass(b);
        // _size is written apart from the array in object 5, so a case can make the two disagree.
        // `items` has to write object 5 and the end.
        b.Ref(5).I32(size).I32(0);
        items(b);
    });
}

// A user record whose steel is replaced by hand-written digits; everything else is ours.
std::string UserWithSteelDigits(std::initializer_list<uint32_t> words, int32_t used) {
    // Built with the Stored tag and given its three items by hand, since these cases do not load
    // the balance tables.
    DataManager::UserData d{DataManager::UserData::Stored{}};
    d.items = {tarvolin::BigInteger(), tarvolin::BigInteger(), tarvolin::BigInteger()};
    auto graph = tarvolin::UserDataCodec::ToGraph(d);
    // The steel's words are the first primitive array the builder made.
    for (auto& object : graph.objects) {
        if (object.kind == tarvolin::nrbf::Object::Kind::PrimitiveArray &&
            object.elementType.primitive == tarvolin::nrbf::PrimitiveType::UInt32) {
            // The length counts words while raw holds bytes, so both are replaced: {5, 0} gives
            // length 2 and eight bytes.
            object.length = static_cast<int32_t>(words.size());
            object.raw.clear();
            // Lowest byte first, so the word 5 becomes 05 00 00 00.
            for (uint32_t w : words)
                for (int i = 0; i < 4; ++i)
                    object.raw.push_back(static_cast<uint8_t>(w >> (8 * i)));
            break;
        }
    }
    // Searched separately, because the digits object and its word array are two objects in the
    // graph. The first one found belongs to steel, as steel comes before the other big integers in
    // the record.
    for (auto& object : graph.objects) {
        if (object.layout == &RecordLayouts::DigitsArray()) {
            // Member 1 is m_dataUsed, after m_data. It is set independently of the array so that
            // it can point outside it.
            object.members[1] = tarvolin::nrbf::Value::Int32(used);
            break;
        }
    }
    return RecordText::Encode(graph);
}

// One row of the table. `error` is a function so that the stream is built and read inside the
// running test, not while the table is set up. `name` becomes part of the test's name, so it has
// to be unique and free of spaces and punctuation.
struct Case {
    const char* name;
    std::function<std::string()> error;
    const char* expected;
};

// Makes GoogleTest show the case's name instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MalformedStream : public ::testing::TestWithParam<Case> {};

TEST_P(MalformedStream, IsRejectedWithAMessageNamingTheFault) {
    std::string error = GetParam().error();
    // A partial match, so a message may add context such as the class or the path to the member.
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

using TD = tarvolin::TutorialDataCodec;
using VD = tarvolin::VersionDataCodec;
using UD = tarvolin::UserDataCodec;

// Writes a valid progress of 1 and the end record, for cases where the fault lies in the class
// name or library.
auto End = [](StreamBytes& s) { s.I32(1).End(); };

// The first four rows fail before or just inside the stream. "AAAA" is three zero bytes, which end
// within the header. "not base64!" has 11 characters, not a multiple of 4. The "*" in "AA*A" is at
// position 2, counting from 0. The overlong text adds 4 characters, keeping a valid length, so the
// size limit is what rejects it.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedStream,
    ::testing::Values(
        Case{"EmptyText", [] { return LoadError<TD>("AAAA"); }, "stream ends inside"},
        Case{"NotBase64", [] { return LoadError<TD>("not base64!"); }, "not a whole number"},
        Case{"BadCharacter", [] { return LoadError<TD>("AA*A"); }, "\"*\" at position 2"},
        Case{"TooLong",
             [] { return LoadError<TD>(std::string(RecordText::kMaxTextLength + 4, 'A')); },
             "more than the 4194304"},
        Case{"NoHeader",
             [] { return LoadError<TD>(Text(StreamBytes().U8(12).I32(2).Lps("x").bytes())); },
             "does not start with a serialization header but with BinaryLibrary"},
        Case{"OtherVersion",
             [] {
                 // A header written by hand: root id 1, header id -1, then major version 2 and
                 // minor version 0.
                 return LoadError<TD>(
                     Text(StreamBytes().U8(0).I32(1).I32(-1).I32(2).I32(0).bytes()));
             },
             "format version 2.0"},
        Case{"UnknownRecordType",
             [] { return LoadError<TD>(Text(StreamBytes().Header(1).U8(99).bytes())); },
             "unknown record type 99"},
        Case{"MethodCall",
             [] { return LoadError<TD>(Text(StreamBytes().Header(1).U8(21).bytes())); },
             "MethodCall records are not used"},
        Case{"MisplacedReference",
             [] { return LoadError<TD>(Text(StreamBytes().Header(1).Ref(1).bytes())); },
             "MemberReference is not an object record"},
        Case{"NoMessageEnd",
             [] { return LoadError<TD>(Text(Tutorial([](StreamBytes& s) { s.I32(1); }).bytes())); },
             "stream ends inside a top-level record"},
        Case{"UnexpectedClass",
             [] { return LoadError<TD>(Text(Tutorial(End, "DataManager+Cheat").bytes())); },
             "class \"DataManager+Cheat\" is not the expected \"DataManager+TutorialData\""},
        Case{"WrongRecordKind", [] { return LoadError<UD>(Text(Tutorial(End).bytes())); },
             "is not the expected \"DataManager+UserData\""},
        Case{"OtherLibrary",
             [] {
                 // The class name is right here, so the library has to be checked in its own
                 // right.
                 return LoadError<TD>(
                     Text(Tutorial(End, "DataManager+TutorialData", "Other").bytes()));
             },
             "comes from library \"Other\""},
        Case{"MissingRoot",
             [] { return LoadError<TD>(Text(StreamBytes().Header(7).End().bytes())); },
             "root object 7 is not in the stream"},
        Case{"UnknownLibrary",
             [] {
                 // Library 9 is not announced by a record. The stream can stop after that id
                 // because the error comes before a member value is read.
                 StreamBytes s;
                 s.Header(1)
                     .U8(5)
                     .ClassInfo(1, "DataManager+TutorialData", {"_currentTutoNum"})
                     .U8(0)
                     .U8(8)
                     .I32(9);
                 return LoadError<TD>(Text(s.bytes()));
             },
             "library id 9 is used before any BinaryLibrary announces it"},
        Case{"DuplicateLibrary",
             [] {
                 // Fails at the second announcement, so no root object is needed.
                 return LoadError<TD>(
                     Text(StreamBytes().Header(1).Library(2, "a").Library(2, "b").bytes()));
             },
             "library id 2 is announced twice"},
        Case{"DanglingReference",
             [] { return LoadError<VD>(Text(Version([](StreamBytes& s) { s.End(); }).bytes())); },
             "reference to object 4, which the stream does not contain"},
        Case{"DuplicateId",
             [] {
                 // Version has already used id 3 for the version string.
                 return LoadError<VD>(
                     Text(Version([](StreamBytes& s) { s.String(3, "again").End(); }).bytes()));
             },
             "object id 3 appears twice"},
        Case{"NonPositiveId",
             [] {
                 return LoadError<VD>(
                     Text(Version([](StreamBytes& s) { s.String(0, "zero").End(); }).bytes()));
             },
             "is not a positive id"},
        Case{"UnknownMetadata",
             [] {
                 // A class record by id borrows the layout of an earlier one, and here no object
                 // 77 came before it.
                 return LoadError<VD>(
                     Text(Version([](StreamBytes& s) { s.ClassWithId(4, 77).End(); }).bytes()));
             },
             "refers to metadata 77, which no earlier class record defines"},
        Case{"Cycle",
             [] {
                 // Object 1 refers to object 3, and object 3, which borrows the class of object 1,
                 // refers back. Following `next` without a check would not end.
                 StreamBytes s;
                 s.Header(1)
                     .Library(2, kLib)
                     .U8(5)
                     .ClassInfo(1, "Loop", {"next"})
                     .U8(2)
                     .I32(2)
                     .Ref(3);
                 s.ClassWithId(3, 1).Ref(1).End();
                 return LoadError<TD>(Text(s.bytes()));
             },
             "(a cycle)"},
        Case{"HugeMemberCount",
             [] {
                 StreamBytes s;
                 // After the name "X" and the count, just the end record's one byte remains. Every
                 // member name takes at least one byte, so the count can be refused before memory
                 // is set aside for it.
                 s.Header(1).Library(2, kLib).U8(5).I32(1).Lps("X").I32(0x7FFFFFFF).End();
                 return LoadError<TD>(Text(s.bytes()));
             },
             "member count 2147483647 needs more than the 1 bytes left [class \"X\"]"},
        Case{"HugePrimitiveArray",
             [] {
                 return LoadError<VD>(Text(Version([](StreamBytes& s) {
                                               // Type 15 is a primitive array: id 4, the largest
                                               // Int32 as length, element type Int32. A single
                                               // number follows, so the length has to be weighed
                                               // against the bytes left.
                                               s.U8(15).I32(4).I32(0x7FFFFFFF).U8(8).I32(0).End();
                                           }).bytes()));
             },
             "an array of 2147483647 Int32 needs more than the"},
        Case{"HugeStringLength",
             [] {
                 return LoadError<VD>(Text(Version([](StreamBytes& s) {
                                               // The length prefix holds 7 bits per byte, lowest
                                               // first. FF FF FF 7F is 28 set bits, or 268435455.
                                               s.U8(6).I32(4).Raw({0xFF, 0xFF, 0xFF, 0x7F}).End();
                                           }).bytes()));
             },
             "stream ends inside a string's text (268435455 bytes needed"},
        Case{"LengthPrefixTooLong",
             [] {
                 return LoadError<VD>(
                     Text(Version([](StreamBytes& s) {
                              // Five bytes give 35 bits, enough for a 32-bit length. The fifth
                              // byte still announces another one, so reading has to stop there.
                              s.U8(6).I32(4).Raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}).End();
                          }).bytes()));
             },
             "length prefix is longer than 5 bytes"},
        Case{"NullRunPastTheArray",
             [] {
                 return LoadError<VD>(Text(StringList(0, [](StreamBytes& s) {
                                               // The array has 4 slots and the run claims 5, so
                                               // filling it unchecked would write past the end.
                                               s.U8(17).I32(5).I32(4).U8(13).U8(5).End();
                                           }).bytes()));
             },
             "a run of 5 nulls at element 0 does not fit an array of 4"},
        Case{"NullRunInAMember",
             [] {
                 return LoadError<VD>(Text(Version([](StreamBytes& b) {
                                               ListClass(b);
                                               // The run of two stands where _items belongs. A run
                                               // fills several slots at once, which has a meaning
                                               // in arrays but not for a single member.
                                               b.U8(13).U8(2).I32(0).I32(0).End();
                                           }).bytes()));
             },
             "holds a null run, which only arrays may hold"},
        Case{"SizeBeyondCapacity",
             [] {
                 return LoadError<VD>(Text(StringList(3, [](StreamBytes& s) {
                                               // _size 3 against two slots. The slots are null as
                                               // well, so the expected message also fixes the
                                               // order: size before elements.
                                               s.U8(17).I32(5).I32(2).U8(13).U8(2).End();
                                           }).bytes()));
             },
             "_size 3 is outside 0..2, the capacity of _items"},
        Case{"NullInsideTheCount",
             [] {
                 return LoadError<VD>(Text(StringList(1, [](StreamBytes& s) {
                                               // _size 1 fits the one slot, but the counted element
                                               // is null. Nulls beyond _size are spare capacity and
                                               // are accepted, as in a list of two strings in four
                                               // slots.
                                               s.U8(17).I32(5).I32(1).Null().End();
                                           }).bytes()));
             },
             "VersionData.updateVersions[0]: is null"},
        Case{"HugeSparseListCount",
             [] {
                 return LoadError<VD>(
                     Text(StringList(0x7FFFFFFF, [](StreamBytes& s) {
                              // Type 14 is a null run with a four-byte count, so five bytes
                              // describe 2147483647 slots and the bytes left say nothing against
                              // it. Reading has to stop at element 0 instead of reserving room for
                              // the whole count.
                              s.U8(17).I32(5).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End();
                          }).bytes()));
             },
             "updateVersions[0]: is null"},
        Case{"WrongMemberKind",
             [] {
                 // Object 4 exists but is a string, so the reference resolves and the check on its
                 // kind has to catch it.
                 return LoadError<VD>(Text(
                     Version([](StreamBytes& s) { s.String(4, "not a list").End(); }).bytes()));
             },
             "VersionData.updateVersions: is a string, expected a class object"},
        Case{"DeepNesting",
             [] {
                 StreamBytes s;
                 s.Header(1).Library(2, kLib).U8(5).ClassInfo(1, "Deep", {"next"}).U8(2).I32(2);
                 // Ids 3 to 59 put 57 objects one inside the other below the root, each as the
                 // `next` of the one before. That is well past 32, so the limit is met before the
                 // stream runs out.
                 for (int id = 3; id < 60; ++id) s.ClassWithId(id, 1);
                 return LoadError<TD>(Text(s.bytes()));
             },
             "objects nested more than 32 deep"},
        Case{"UsedWordsZero",
             [] {
                 // Two words allow a used count of 1 or 2, and 0 lies just below that range.
                 return LoadError<UD>(UserWithSteelDigits({5, 0}, 0));
             },
             "UserData.steel.m_digits: BigInteger: m_dataUsed 0 is outside 1..2"},
        Case{"UsedWordsPastTheArray",
             [] {
                 return LoadError<UD>(UserWithSteelDigits({5, 0}, 3));
             },
             "m_dataUsed 3 is outside 1..2"},
        Case{"NoSignWordLast",
             [] {
                 // The count 2 is in range, but the last word, 7, is neither 0 nor 0xFFFFFFFF and
                 // so carries no sign.
                 return LoadError<UD>(UserWithSteelDigits({5, 7}, 2));
             },
             "last stored word is not a sign word"},
        Case{"EmptyWords", [] { return LoadError<UD>(UserWithSteelDigits({}, 1)); },
             "stored word array is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every prefix of a valid record, and every single-byte change of it, is an error or a
// record, never a crash (run under the sanitizers by the fuzz target as well).
TEST(MalformedStreamSweep, EveryTruncationIsAnErrorAndNoByteFlipCrashes) {
    // Needed before the record is built, since a default UserData is sized by the tables. A plain
    // TEST has no fixture to load them.
    LoadTestTables();
    DataManager::UserData d;
    // Twenty digits, more than 64 bits can hold, so steel takes more than two words.
    d.AddSteel(tarvolin::BigInteger(std::string_view("98765432109876543210")), false);
    auto buffer = tarvolin::nrbf::Writer::Write(tarvolin::UserDataCodec::ToGraph(d));
    std::vector<uint8_t> stream(buffer.buffer().begin(),
                                buffer.buffer().begin() + static_cast<long>(buffer.length()));
    // Runs from no bytes up to one byte short of the whole; the complete stream is left out
    // because it would be accepted.
    for (std::size_t n = 0; n < stream.size(); ++n) {
        std::vector<uint8_t> cut(stream.begin(), stream.begin() + static_cast<long>(n));
        EXPECT_NE(LoadError<UD>(Text(cut)), "(accepted)") << "prefix " << n;
    }
    int accepted = 0;
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // The lowest bit, the top bit and all eight bits of a byte. The top bit is also what
        // continues a length prefix.
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            auto bent = stream;
            bent[i] ^= flip;
            // Adds 1 for a record that still loads. A throw of another type would escape LoadError
            // and fail the test.
            accepted += LoadError<UD>(Text(bent)) == "(accepted)";
        }
    }
    // Changed values inside primitives still read; changed structure never does.
    EXPECT_LT(accepted, static_cast<int>(stream.size()));
    // The tables are shared beyond this test, so they are emptied again for the tests that follow.
    tarvolin::GameData::Clear();
}

}  // namespace
