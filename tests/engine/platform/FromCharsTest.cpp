/*
 * Tests engine::FromChars, a number parser with the interface of std::from_chars. A table of fixed
 * expectations covers the result code, the number of characters taken and the value left behind.
 * Where the standard library offers a floating-point parser, a second test runs both on the same
 * texts in three formats and compares the outcomes, so the table is the part that runs on every
 * platform.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/FromChars.h"

namespace {

struct Read {
    std::errc ec;
    std::ptrdiff_t used;  // characters taken
    double value;         // what the variable holds afterwards (it starts at 42)
};

// Runs one parse and returns all that a caller could observe. The 42 put in beforehand shows
// whether a failed parse left the variable alone, and widening a float to double is exact, so
// results can be compared with plain equality.
template <class T>
Read ReadWith(const std::string& text, std::chars_format format) {
    T value = 42;
    const auto [ptr, ec] = engine::FromChars(text.data(), text.data() + text.size(), value, format);
    return {ec, ptr - text.data(), static_cast<double>(value)};
}

TEST(FromChars, ReadsAndRefusesAsTheStandardSays) {
    constexpr auto general = std::chars_format::general;
    constexpr auto fixed = std::chars_format::fixed;
    const std::errc ok{}, invalid = std::errc::invalid_argument,
                          range = std::errc::result_out_of_range;
    // Two kinds of failure differ in how much they take. Text that is no number takes 0
    // characters, while a number out of range is still taken whole: "1e39" reports 4 characters
    // and leaves the 42 in place. Text after a valid number is no error: "12abc" takes 2
    // characters and gives 12.
    const struct {
        const char* text;
        std::chars_format format;
        Read asFloat;
    } cases[] = {
        {"2.5", general, {ok, 3, 2.5}},
        {"-0.125", general, {ok, 6, -0.125}},
        {".5", general, {ok, 2, 0.5}},
        {"1e3", general, {ok, 3, 1000}},
        {"1e3", fixed, {ok, 1, 1}},  // the exponent is not part of a fixed number
        {"12abc", general, {ok, 2, 12}},
        {"+1", general, {invalid, 0, 42}},
        {" 1", general, {invalid, 0, 42}},
        {"", general, {invalid, 0, 42}},
        {"e5", general, {invalid, 0, 42}},
        {"1e39", general, {range, 4, 42}},  // too large for a float: untouched
        {"-1e39", general, {range, 5, 42}},
        {"1e-50", general, {range, 5, 42}},   // so small it would read as zero
        {"0e999", general, {ok, 5, 0}},       // a written zero is a zero
        {"1e-45", general, {ok, 5, 1e-45f}},  // the smallest subnormal still fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Read read = ReadWith<float>(c.text, c.format);
        EXPECT_EQ(read.ec, c.asFloat.ec);
        EXPECT_EQ(read.used, c.asFloat.used);
        EXPECT_EQ(read.value, c.asFloat.value);
    }
    EXPECT_TRUE(std::isinf(ReadWith<float>("-inf", general).value));
    // NaN never equals itself, so it cannot go through the table's equality check and needs isnan
    // here.
    EXPECT_TRUE(std::isnan(ReadWith<double>("nan", general).value));
    EXPECT_EQ(ReadWith<double>("1e39", general).value, 1e39) << "fits a double";
    // "1p3" would be a valid hexadecimal float, so the refusal comes from the format and not from
    // the text.
    EXPECT_EQ(ReadWith<float>("1p3", std::chars_format::hex).ec, invalid) << "not offered";
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has its own parser, both agree on every text, to the bit.
TEST(FromChars, AgreesWithTheStandardLibrarysParser) {
    // Many of these sit on an edge. The two 39-digit numbers lie around the halfway point between
    // the largest float and 2^128: the one ending in 447 rounds down to the largest float, the one
    // ending in 448 is an exact tie and overflows. "7e-46" is just under half the smallest float
    // subnormal and "2e-324" under half the smallest double one, so both would round to zero.
    // Others break off inside an exponent or a nan(...) group, where the parser must fall back to
    // the last complete number.
    const std::vector<std::string> texts = {"0",
                                            "-0",
                                            "00.5",
                                            "5.",
                                            ".",
                                            "-",
                                            "-.",
                                            "3.14159265358979323846",
                                            "1E5",
                                            "1e+5",
                                            "1e-5",
                                            "1e",
                                            "1e+",
                                            "inf",
                                            "INF",
                                            "infinity",
                                            "infin",
                                            "-nan",
                                            "NaN",
                                            "nan(12)",
                                            "nan(",
                                            "1e309",
                                            "1e-330",
                                            "1.4e-45",
                                            "7e-46",
                                            "2e-324",
                                            "0.0000e-999",
                                            "0x10",
                                            "340282356779733661637539395458142568447",
                                            "340282356779733661637539395458142568448",
                                            "123456789012345678901234567890",
                                            "1,5",
                                            "1..5",
                                            "0.1e-45",
                                            "1.0e0010"};
    // The format changes what counts as a number: fixed stops before an exponent, and scientific
    // demands one, so "5." is refused there.
    for (const auto format :
         {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + " in format " + std::to_string(static_cast<int>(format)));
            const char* first = text.data();
            const char* last = first + text.size();
            // The same text read as float and as double: the same end, error and bits.
            auto expectSame = [&](auto ours) {
                // Both variables start from the same 42, so a text that must leave its variable
                // untouched also compares equal. The type follows the argument, which is how one
                // lambda serves float and double.
                decltype(ours) theirs = ours;
                const auto a = engine::FromChars(first, last, ours, format);
                const auto b = std::from_chars(first, last, theirs, format);
                EXPECT_EQ(a.ec, b.ec);
                EXPECT_EQ(a.ptr, b.ptr);
                // Comparing bytes tells -0 from 0, which == would not. NaNs may carry different
                // bits, so two NaNs of any pattern count as equal.
                EXPECT_TRUE(std::memcmp(&ours, &theirs, sizeof ours) == 0 ||
                            (std::isnan(ours) && std::isnan(theirs)));
            };
            expectSame(42.0f);
            expectSame(42.0);
        }
    }
}
#endif

}  // namespace
