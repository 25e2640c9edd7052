/*
 * Pins down the text rules under the balance tables: how a table is cut into pieces, how a decimal
 * becomes a whole-number fraction, and which strings count as an integer or a float. Each test
 * runs a list of inputs through one family of functions, with the input or case name added to the
 * failure trace. The fraction parser throws on bad text, while the two number readers return an
 * empty optional and leave the reaction to their caller.
 */
#include "game/data/CsvText.h"
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvolin {
namespace {

using Pieces = std::vector<std::string>;
using Splitter = std::function<Pieces(std::string_view)>;

// The number of pieces is the number of separators plus one. "a\nb\n" has two line feeds and gives
// three pieces, the last one empty, and empty text still gives one empty piece.
TEST(CsvSplit, KeepsEveryPieceIncludingEmptyOnes) {
    struct Case {
        const char* name;
        Splitter split;
        std::string text;
        Pieces pieces;
    };
    const std::vector<Case> cases = {
        {"rows", GameData::SplitToRow, "a\nb\nc", {"a", "b", "c"}},
        {"rows ending with a line feed", GameData::SplitToRow, "a\nb\n", {"a", "b", ""}},
        {"rows with a blank line", GameData::SplitToRow, "a\n\nb", {"a", "", "b"}},
        {"carriage return stays in the row", GameData::SplitToRow, "a,1\r\nb,2", {"a,1\r", "b,2"}},
        {"empty text", GameData::SplitToRow, "", {""}},
        {"fields", GameData::SplitToField, "1,Name,100", {"1", "Name", "100"}},
        {"empty middle field", GameData::SplitToField, "1,,100", {"1", "", "100"}},
        {"fields are not trimmed", GameData::SplitToField, " 1 , x", {" 1 ", " x"}},
        {"only separators", GameData::SplitToField, ",,", {"", "", ""}},
        {"full stops", GameData::SplitSeparatorIsComma, "100.200.300", {"100", "200", "300"}},
        {"a comma is no full stop", GameData::SplitSeparatorIsComma, "1,5", {"1,5"}},
        {"colons", GameData::SplitSeparatorIsColon, "r_5:b_2", {"r_5", "b_2"}},
        {"underbars", GameData::SplitSeparatorIsUnderbar, "r_5", {"r", "5"}},
        {"trailing underbar", GameData::SplitSeparatorIsUnderbar, "r_", {"r", ""}},
        {"Korean text", GameData::SplitToField, "0,기본 탄환,40", {"0", "기본 탄환", "40"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.split(c.text), c.pieces);
    }
}

// The digits on both sides of the point are joined into the numerator, and the denominator is ten
// to the number of decimals. "1.05" gives 105 over 100. The fraction is not reduced, so "1.5"
// stays 15 over 10, and text after a second point is ignored.
TEST(CsvFraction, DecimalTextIsAnExactFraction) {
    struct Case {
        const char* text;
        int32_t numerator;
        int32_t denominator;
    };
    const std::vector<Case> cases = {
        {"1.15", 115, 100}, {"1.5", 15, 10},   {"2.0", 20, 10},         {"1.05", 105, 100},
        {"0.5", 5, 10},     {"1.", 1, 1},      {"1.2.3", 12, 10},       {"10.000", 10000, 1000},
        {" 1.25", 125, 100}, {"0.000000001", 1, 1000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto fraction = GameData::ParseDecimalStringToIntegerAndDigits(c.text);
        EXPECT_EQ(fraction[0], c.numerator);
        EXPECT_EQ(fraction[1], c.denominator);
    }
    // A point is required, and both numbers must fit in 32 bits. Nine decimals give a denominator
    // of 1000000000, which fits, while the ten in "1.0000000000" would need 10000000000.
    for (const char* text : {"1", "", "x.5", "1.x", "99999999999.0", "1.0000000000"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(GameData::ParseDecimalStringToIntegerAndDigits(text), std::invalid_argument);
    }
}

// A carriage return counts as surrounding space, so the last field of a CRLF row still reads as a
// number. Values one past either 32-bit limit give no value instead of wrapping.
TEST(CsvNumbers, Int32ReaderAcceptsSignsAndSurroundingSpace) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {" 42 ", 42},
        {"-7", -7},
        {"+7", 7},
        {"12\r", 12},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(csv::ReadInt32(c.text), c.value);
    }
}

// Exponents, "inf" and "nan" are refused although the C library's float parsing takes them. A
// digit is needed on at least one side of the point, so ".5" and "5." pass and "." does not.
TEST(CsvNumbers, FloatReaderTakesPlainDecimals) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const std::vector<Case> cases = {
        {"0", 0.0f},        {"0.65", 0.65f},   {" 3.0 ", 3.0f},   {"-1.5", -1.5f},
        {"+2.5", 2.5f},     {".5", 0.5f},      {"5.", 5.0f},      {"1.5\r", 1.5f},
        {"", std::nullopt}, {".", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1,5", std::nullopt}, {"1.2.3", std::nullopt},
        {"fast", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The comparison is exact, without a tolerance: the reader must give the same float as the
        // compiler does for the literal.
        EXPECT_EQ(csv::ReadFloat(c.text), c.value);
    }
}

}  // namespace
}  // namespace tarvolin
