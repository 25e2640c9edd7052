/*
 * Checks BigInteger both as a number and as the array of 32-bit words it is saved as. Expected
 * numbers come from GMP or from hand-written tables, and expected layouts from two helpers that
 * work them out from the words alone. ExpectValidLayout joins these checks and adds a reload
 * through FromDigits; the layout and known-result arithmetic tests pass their values through it.
 * Later tests cover ordering, text, conversion to int64 and the sharing of one value between
 * copies.
 */
#include "game/core/BigInteger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvolin {
namespace {

// A word with every bit set: the sign word that ends a negative number's array, as 0 ends that of
// a non-negative one.
constexpr uint32_t F = 0xFFFFFFFFu;

// The whole stored array read as one two's complement number, independent of m_dataUsed.
mpz_class ReadWholeArray(const DigitsArray& digits) {
    mpz_class value;
    // Words are stored lowest first, so the walk starts at the back and multiplies by 2^32 before
    // adding each lower word. The double 4294967296.0 holds 2^32 exactly.
    for (auto it = digits.m_data.rbegin(); it != digits.m_data.rend(); ++it) {
        value = value * mpz_class(4294967296.0) + mpz_class(static_cast<unsigned long>(*it));
    }
    // A set top bit means a negative number, so 2^(32 * words) is taken off. For {0xFFFFFFFB, F}
    // the sum is 2^64 - 5, and subtracting 2^64 leaves -5.
    if (!digits.m_data.empty() && (digits.m_data.back() & DigitsArray::HiBitSet) != 0) {
        mpz_class wrap;
        mpz_ui_pow_ui(wrap.get_mpz_t(), 2, 32 * digits.m_data.size());
        value -= wrap;
    }
    return value;
}

// m_dataUsed as the layout rules define it for the stored words.
int32_t ExpectedUsed(const DigitsArray& digits) {
    // Needs at least one word, since back() on an empty vector is undefined; ExpectValidLayout
    // asserts that before calling.
    bool negative = digits.m_data.back() == F;
    int32_t highest = -1;
    for (std::size_t i = 0; i < digits.m_data.size(); ++i) {
        if (digits.m_data[i] != (negative ? F : 0u)) highest = static_cast<int32_t>(i);
    }
    // highest is the last word that differs from the sign filler, or -1 if none does. Non-negative
    // numbers count up to that word, with at least 1: {0, 1, 0} gives 2. Negative ones count one
    // filler word more, with at least 2: {0, F, F, F} has highest 0 and gives 2, {0, 0x80000000,
    // F, F} has highest 1 and gives 3.
    return negative ? std::max(highest + 2, 2) : std::max(highest + 1, 1);
}

void ExpectValidLayout(const BigInteger& value) {
    DigitsArray digits = value.ToDigits();
    // A failed ASSERT leaves only this helper, which is enough to keep the back() calls below from
    // an empty array.
    ASSERT_FALSE(digits.m_data.empty());
    EXPECT_TRUE(digits.m_data.back() == 0u || digits.m_data.back() == F);
    EXPECT_EQ(ReadWholeArray(digits), value.value());
    EXPECT_EQ(digits.m_dataUsed, ExpectedUsed(digits));
    BigInteger back = BigInteger::FromDigits(digits);
    EXPECT_EQ(back, value);
    EXPECT_EQ(back.ToDigits().m_data, digits.m_data);  // the array length survives a reload
    EXPECT_EQ(back.ToDigits().m_dataUsed, digits.m_dataUsed);
}

// words lists the expected array lowest word first, sign word included, and used is the expected
// m_dataUsed.
struct LayoutCase {
    const char* name;
    BigInteger value;
    std::vector<uint32_t> words;
    int32_t used;
};

// The array length depends on how a value was made, not just on its size. Integers give four words
// and the default zero two, while text and arithmetic results take what the number needs plus a
// sign word. So 2^31 is {0x80000000, 0, 0, 0} from int64 but {0x80000000, 0} from text.
TEST(BigIntegerLayout, KnownValuesStoreTheirWords) {
    const int64_t int64Max = std::numeric_limits<int64_t>::max();
    const int64_t int64Min = std::numeric_limits<int64_t>::min();
    const std::vector<LayoutCase> cases = {
        {"bare zero", BigInteger(), {0, 0}, 1},
        {"zero from int64", BigInteger(int64_t{0}), {0, 0, 0, 0}, 1},
        {"one", BigInteger(1), {1, 0, 0, 0}, 1},
        {"2^31", BigInteger(int64_t{1} << 31), {0x80000000u, 0, 0, 0}, 1},
        {"2^32", BigInteger(int64_t{1} << 32), {0, 1, 0, 0}, 2},
        {"2^63-1", BigInteger(int64Max), {F, 0x7FFFFFFFu, 0, 0}, 2},
        {"uint64 max", BigInteger(std::numeric_limits<uint64_t>::max()), {F, F, 0, 0}, 2},
        {"-1", BigInteger(-1), {F, F, F, F}, 2},
        {"-5 from int32", BigInteger(int32_t{-5}), {0xFFFFFFFBu, F, F, F}, 2},
        {"-2^31", BigInteger(-(int64_t{1} << 31)), {0x80000000u, F, F, F}, 2},
        {"-2^32", BigInteger(-(int64_t{1} << 32)), {0, F, F, F}, 2},
        {"-2^63", BigInteger(int64Min), {0, 0x80000000u, F, F}, 3},
        {"text 2^31", BigInteger("2147483648"), {0x80000000u, 0}, 1},
        {"text 2^32", BigInteger("4294967296"), {0, 1, 0}, 2},
        {"text -2^32-1", BigInteger("-4294967297"), {F, 0xFFFFFFFEu, F}, 3},
        {"text -1", BigInteger("-1"), {F, F}, 2},
        {"sum 2^32", BigInteger(int64_t{F}) + BigInteger(1), {0, 1, 0}, 2},
        {"difference -1", BigInteger(1) - BigInteger(2), {F, F}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DigitsArray digits = c.value.ToDigits();
        EXPECT_EQ(digits.m_data, c.words);
        EXPECT_EQ(digits.m_dataUsed, c.used);
        ExpectValidLayout(c.value);
    }
}

TEST(BigIntegerLayout, LargeAndBoundaryValuesRoundTrip) {
    gmp_randclass random(gmp_randinit_default);
    // A fixed seed gives the same numbers on each run, so a failure can be repeated.
    random.seed(20240611);
    std::vector<mpz_class> values;
    for (int i = 0; i < 40; ++i) {
        mpz_class v = random.get_z_bits(3322 + i * 7);  // about 1000 decimal digits
        values.push_back(i % 2 == 0 ? v : mpz_class(-v));
    }
    // The powers from 2^31 to 2^200 cross the word boundaries at 32, 64, 96, 128, 160 and 192
    // bits. One below, the power itself and one above, in both signs, show where another word
    // becomes necessary.
    for (unsigned bits = 31; bits <= 200; bits += 1) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 2, bits);
        // GMP's arithmetic yields expression objects rather than numbers, so each is wrapped in
        // mpz_class to give the list a single element type.
        for (const mpz_class& v : {mpz_class(power - 1), power, mpz_class(power + 1)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (const auto& v : values) {
        SCOPED_TRACE(v.get_str());
        ExpectValidLayout(BigInteger(v));
        ExpectValidLayout(BigInteger(v.get_str()));
    }
}

// The second argument is the array length to keep. Spare words are filled with the sign, and a
// length too short for the number is refused: 2^32 needs {0, 1} and a sign word, so 2 throws and 3
// is accepted.
TEST(BigIntegerLayout, ExplicitLengthIsKeptAndChecked) {
    BigInteger wide(mpz_class(5), 6);
    EXPECT_EQ(wide.ToDigits().m_data, (std::vector<uint32_t>{5, 0, 0, 0, 0, 0}));
    BigInteger negative(mpz_class(-5), 3);
    EXPECT_EQ(negative.ToDigits().m_data, (std::vector<uint32_t>{0xFFFFFFFBu, F, F}));
    EXPECT_EQ(negative.ToDigits().m_dataUsed, 2);
    EXPECT_THROW(BigInteger(mpz_class("4294967296"), 2), std::invalid_argument);
    EXPECT_NO_THROW(BigInteger(mpz_class("4294967296"), 3));
}

TEST(BigIntegerLayout, FromDigitsReadsUsedWordsAndSignOnly) {
    // value is the number expected from the digits, and savedLength the array length expected when
    // it is saved again.
    struct Case {
        const char* name;
        DigitsArray digits;
        const char* value;
        std::size_t savedLength;
    };
    // The first m_dataUsed words give the number and the last word gives only its sign. In {5, 7,
    // F} with one used word the 7 is skipped, and 5 extended with ones is 5 - 2^32 = -4294967291.
    // A lone all-ones word is saved again as two, since a negative number has an m_dataUsed of at
    // least 2.
    const std::vector<Case> cases = {
        {"words past m_dataUsed are ignored", {{5, 7, 0}, 1}, "5", 3},
        {"negative extends with ones", {{5, 7, F}, 1}, "-4294967291", 3},
        {"whole array", {{0xFFFFFFFEu, F}, 2}, "-2", 2},
        {"single sign word", {{0}, 1}, "0", 1},
        {"one all-ones word", {{F}, 1}, "-1", 2},
        {"top bit set below the sign word", {{0x80000000u, 0}, 2}, "2147483648", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BigInteger value = BigInteger::FromDigits(c.digits);
        EXPECT_EQ(value.ToString(), c.value);
        EXPECT_EQ(value.ToDigits().m_data.size(), c.savedLength);
        ExpectValidLayout(value);
    }
}

TEST(BigIntegerLayout, FromDigitsRejectsBrokenLayouts) {
    // m_dataUsed must lie between 1 and the array length, and the last word must be 0 or all ones.
    // That word is checked even when it lies past the used ones, as in {1, 5} with one used word.
    const std::vector<std::pair<const char*, DigitsArray>> cases = {
        {"empty array", {{}, 1}},
        {"m_dataUsed zero", {{1, 0}, 0}},
        {"m_dataUsed negative", {{1, 0}, -3}},
        {"m_dataUsed past the array", {{1, 0}, 3}},
        {"last word not a sign word", {{1, 5}, 1}},
        {"last word only the top bit", {{1, 0x80000000u}, 2}},
    };
    for (const auto& [name, digits] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(BigInteger::FromDigits(digits), std::invalid_argument);
    }
}

struct ArithmeticCase {
    const char* a;
    char op;
    const char* b;
    const char* result;
};

// Any operator other than '+', '-' and '*' divides, so the tables must hold just these and '/'.
BigInteger Apply(const BigInteger& a, char op, const BigInteger& b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        default: return a / b;
    }
}

// Division drops the fraction toward zero rather than rounding down: -7 / 2 gives -3, not -4, and
// -1 / 3 gives a plain 0 with no sign.
TEST(BigIntegerArithmetic, KnownResults) {
    const std::vector<ArithmeticCase> cases = {
        {"2", '+', "3", "5"},
        {"-2", '+', "3", "1"},
        {"2", '+', "-3", "-1"},
        {"-2", '+', "-3", "-5"},
        {"5", '+', "-5", "0"},
        {"18446744073709551615", '+', "1", "18446744073709551616"},
        {"-18446744073709551616", '+', "1", "-18446744073709551615"},
        {"0", '-', "7", "-7"},
        {"18446744073709551616", '-', "1", "18446744073709551615"},
        {"1", '-', "18446744073709551616", "-18446744073709551615"},
        {"-3", '*', "4", "-12"},
        {"-3", '*', "-4", "12"},
        {"0", '*', "-4", "0"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"7", '/', "2", "3"},
        {"-7", '/', "2", "-3"},
        {"7", '/', "-2", "-3"},
        {"-7", '/', "-2", "3"},
        {"1", '/', "3", "0"},
        {"-1", '/', "3", "0"},
        {"999", '/', "1000", "0"},
        {"1000", '/', "1000", "1"},
        {"0", '/', "5", "0"},
        {"100000000000000000000000000000", '/', "7", "14285714285714285714285714285"},
        {"-100000000000000000000000000000", '/', "33333333333333333333", "-3000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        BigInteger result = Apply(BigInteger(c.a), c.op, BigInteger(c.b));
        EXPECT_EQ(result.ToString(), c.result);
        ExpectValidLayout(result);
    }
}

TEST(BigIntegerArithmetic, MatchesGmpOnRandomValues) {
    gmp_randclass random(gmp_randinit_default);
    random.seed(7);
    for (int i = 0; i < 400; ++i) {
        // Operand widths run from 1 to 700 bits for a and from 1 to 300 for b, so either may be
        // the longer. The two sign rules below have periods 3 and 4, which together bring up all
        // four sign pairs; at i = 10 both are negative.
        mpz_class a = random.get_z_bits(1 + (i * 37) % 700);
        mpz_class b = random.get_z_bits(1 + (i * 53) % 300);
        if (i % 3 == 1) a = -a;
        if (i % 4 == 2) b = -b;
        SCOPED_TRACE(a.get_str() + " and " + b.get_str());
        BigInteger x(a), y(b);
        EXPECT_EQ((x + y).value(), a + b);
        EXPECT_EQ((x - y).value(), a - b);
        EXPECT_EQ((x * y).value(), a * b);
        // A random b can be zero, and dividing by it would throw.
        if (b != 0) {
            mpz_class q;
            // The tdiv form truncates toward zero, the same rule as BigInteger's division.
            mpz_tdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
            EXPECT_EQ((x / y).value(), q);
        }
        EXPECT_EQ(BigInteger::Compare(x, y) < 0, a < b);
        EXPECT_EQ(BigInteger::Compare(x, y) == 0, a == b);
    }
}

TEST(BigIntegerArithmetic, DivisionByZeroIsAnError) {
    EXPECT_THROW(BigInteger(5) / BigInteger(), std::domain_error);
    // The dividend makes no difference: zero over zero throws too, rather than giving 0 or 1.
    EXPECT_THROW(BigInteger(0) / BigInteger(0), std::domain_error);
}

// Order matters, since each division truncates at once. 999 * 115 = 114885, and over 100 that is
// 1148; dividing first gives 9, and 9 * 115 = 1035.
TEST(BigIntegerArithmetic, ScalingDropsTheFractionAfterEachStep) {
    BigInteger cost(999);
    EXPECT_EQ((cost * BigInteger(115) / BigInteger(100)).ToString(), "1148");  // 1148.85
    EXPECT_EQ((cost / BigInteger(100) * BigInteger(115)).ToString(), "1035");
}

TEST(BigIntegerCompare, OrdersBySignedValue) {
    const std::vector<const char*> ascending = {
        "-100000000000000000000", "-4294967296", "-2", "-1", "0", "1", "2", "4294967296",
        "100000000000000000000"};
    // Every pair is compared in both orders, and each value with itself, so the position in the
    // ascending list predicts every operator's answer.
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            BigInteger a(ascending[i]), b(ascending[j]);
            SCOPED_TRACE(std::string(ascending[i]) + " vs " + ascending[j]);
            EXPECT_EQ(a < b, i < j);
            EXPECT_EQ(a > b, i > j);
            EXPECT_EQ(a <= b, i <= j);
            EXPECT_EQ(a >= b, i >= j);
            EXPECT_EQ(a == b, i == j);
            // Only the sign of Compare's result is tested, not its size.
            int sign = BigInteger::Compare(a, b);
            EXPECT_EQ(sign < 0, i < j);
            EXPECT_EQ(sign > 0, i > j);
        }
    }
    EXPECT_EQ(BigInteger(), BigInteger(int64_t{0}));  // layout length does not matter
}

TEST(BigIntegerText, PlainAndCommaForms) {
    struct Case {
        const char* value;
        const char* plain;
        const char* comma;
    };
    // The minus sign does not count as a digit in the grouping: -100 stays without a comma, and
    // -1000 becomes -1,000. Leading zeros are gone after parsing.
    const std::vector<Case> cases = {
        {"0", "0", "0"},
        {"7", "7", "7"},
        {"100", "100", "100"},
        {"999", "999", "999"},
        {"1000", "1000", "1,000"},
        {"1500", "1500", "1,500"},
        {"123456", "123456", "123,456"},
        {"1000000", "1000000", "1,000,000"},
        {"1234567", "1234567", "1,234,567"},
        {"-100", "-100", "-100"},
        {"-999", "-999", "-999"},
        {"-1000", "-1000", "-1,000"},
        {"-1234567", "-1234567", "-1,234,567"},
        {"-123456789012", "-123456789012", "-123,456,789,012"},
        {"0007", "7", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        BigInteger value(c.value);
        EXPECT_EQ(value.ToString(), c.plain);
        EXPECT_EQ(value.ToComma(), c.comma);
        // Appending keeps what the buffer already holds, minus signs and all.
        std::string label = "x-";
        value.AppendComma(label);
        EXPECT_EQ(label, std::string("x-") + c.comma);
        value.AppendString(label);
        EXPECT_EQ(label, std::string("x-") + c.comma + c.plain);
    }
}

TEST(BigIntegerText, CommaFormOfLongValuesGroupsByThree) {
    // The lengths run 1, 38, 75 and so on up to exactly 1000. A step of 37 leaves 1 over when
    // divided by 3, so the leading group takes each size from one to three digits in turn.
    for (int digits = 1; digits <= 1000; digits += 37) {
        for (const char* sign : {"", "-"}) {
            std::string plain = sign + std::string(1, '9') + std::string(digits - 1, '4');
            BigInteger value(plain);
            std::string comma = value.ToComma();
            SCOPED_TRACE(comma);
            // For the empty sign, *sign reads the terminating zero, so nothing is cut off.
            std::string body = comma.substr(*sign == '-' ? 1 : 0);
            ASSERT_FALSE(body.empty());
            EXPECT_NE(body.front(), ',');
            std::size_t group = 0;
            std::string stripped = sign;
            // Walks from the last digit to the first, counting digits since the latest comma, so
            // each comma must find exactly three. For "9,444" it counts 4, 4, 4, meets the comma,
            // then ends with a leading group of 1.
            for (auto it = body.rbegin(); it != body.rend(); ++it) {
                if (*it == ',') {
                    EXPECT_EQ(group, 3u);
                    group = 0;
                } else {
                    ++group;
                    // Digits arrive last to first, so each goes in front of the ones before it but
                    // behind the minus sign.
                    stripped.insert(stripped.begin() + (*sign == '-' ? 1 : 0), *it);
                }
            }
            EXPECT_LE(group, 3u);
            EXPECT_EQ(stripped, value.ToString());
        }
    }
}

TEST(BigIntegerText, ParsingFollowsTheDecimalRule) {
    struct Case {
        const char* text;
        const char* value;
    };
    // Spaces, tabs and carriage returns or newlines around the number are dropped, and a minus
    // sign with no digits reads as zero.
    const std::vector<Case> accepted = {
        {" 120 ", "120"}, {"007", "7"},   {"-", "0"},        {"-0", "0"},
        {"-42", "-42"},   {"\t5\r", "5"}, {"5\r\n", "5"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BigInteger(c.text).ToString(), c.value);
    }
    // Text with a character out of place throws out_of_range, while text that is empty or blank
    // throws invalid_argument in the loop below. Callers can tell the two apart by type.
    const std::vector<const char*> outOfRange = {"1.5",  "1,000", "+5", "12a", "A",
                                                 "z",    "--5",   "- 5", "5 5", "\xEC\x9D\xBC"};
    for (const char* text : outOfRange) {
        SCOPED_TRACE(text);
        // The braces matter: BigInteger(text) as a statement of its own would declare a new
        // variable called text instead of parsing the string.
        EXPECT_THROW(BigInteger{text}, std::out_of_range);
    }
    for (const char* text : {"", "   ", "\r"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(BigInteger{text}, std::invalid_argument);
    }
    // A default string_view has a null data pointer as well as zero length, and it is refused like
    // any other empty text.
    EXPECT_THROW(BigInteger{std::string_view()}, std::invalid_argument);
}

TEST(BigIntegerInt64, OnlyValuesInRangeConvert) {
    const int64_t max = std::numeric_limits<int64_t>::max();
    const int64_t min = std::numeric_limits<int64_t>::min();
    for (int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, max, min, int64_t{1} << 40}) {
        BigInteger value(v);
        EXPECT_TRUE(value.FitsInt64());
        EXPECT_EQ(value.ToInt64(), v);
        // A value made from text may have a shorter word array than one made from int64, yet it
        // must convert back to the same number.
        EXPECT_EQ(BigInteger(value.ToString()).ToInt64(), v);
    }
    // Sums are not held to 64 bits, so one step past either end gives a valid number that merely
    // no longer fits int64.
    BigInteger aboveMax = BigInteger(max) + BigInteger(1);
    BigInteger belowMin = BigInteger(min) - BigInteger(1);
    for (const BigInteger& value : {aboveMax, belowMin, BigInteger("1" + std::string(40, '0'))}) {
        SCOPED_TRACE(value.ToString());
        EXPECT_FALSE(value.FitsInt64());
        EXPECT_THROW(value.ToInt64(), std::out_of_range);
    }
    EXPECT_LT(BigInteger(max - 1), BigInteger(max));
}

TEST(BigIntegerConstruction, EveryIntegerTypeWidensTo64Bits) {
    // This is above the int32 maximum, so narrowing it to 32 signed bits would turn it negative.
    EXPECT_EQ(BigInteger(4000000000u).ToString(), "4000000000");
    EXPECT_EQ(BigInteger(-5LL).ToString(), "-5");
    EXPECT_EQ(BigInteger(static_cast<int16_t>(-300)).ToString(), "-300");
    EXPECT_EQ(BigInteger(std::size_t{7}).ToString(), "7");
    EXPECT_EQ(BigInteger(4000000000u).ToDigits().m_data.size(), 4u);
    EXPECT_EQ(BigInteger(-5LL).ToDigits().m_data, (std::vector<uint32_t>{0xFFFFFFFBu, F, F, F}));
}

// Sharing is about identity, not equality. Copying, assigning and moving pass on the same stored
// value, while parsing equal text or computing an equal result makes a separate one, even when
// only zero is added.
TEST(BigIntegerSharing, CopiesShareAndNewValuesDoNot) {
    BigInteger steel("123456789012345678901234567890");
    BigInteger steelMax = steel;  // a new maximum: both fields hold one value
    EXPECT_TRUE(steelMax.SharesWith(steel));
    EXPECT_EQ(steelMax.ToComma(), steel.ToComma());

    BigInteger equal("123456789012345678901234567890");
    EXPECT_EQ(equal, steel);
    EXPECT_FALSE(equal.SharesWith(steel));
    // Two default zeros are equal but do not count as sharing, and the moved-from value below
    // behaves the same way.
    EXPECT_FALSE(BigInteger().SharesWith(BigInteger()));
    EXPECT_FALSE((steel + BigInteger(0)).SharesWith(steel));

    BigInteger assigned(5);
    assigned = steel;
    EXPECT_TRUE(assigned.SharesWith(steel));

    BigInteger moved = std::move(assigned);
    EXPECT_TRUE(moved.SharesWith(steel));
    EXPECT_EQ(assigned, BigInteger());  // NOLINT: a moved-from value reads as zero
    EXPECT_FALSE(assigned.SharesWith(BigInteger()));
    // The moved-from object also saves like the default zero, with two words.
    EXPECT_EQ(assigned.ToDigits().m_data, (std::vector<uint32_t>{0, 0}));
}

// Both copies must stay readable after the block has destroyed the original they were made from.
TEST(BigIntegerSharing, ACopyOutlivesTheOriginal) {
    std::vector<BigInteger> kept;
    {
        BigInteger original("98765432109876543210");
        kept.push_back(original);
        kept.push_back(original);
    }
    EXPECT_TRUE(kept[0].SharesWith(kept[1]));
    EXPECT_EQ(kept[1].ToString(), "98765432109876543210");
    // The product is a new value put into kept[0] alone, so kept[1] still holds the old number
    // although the two shared it until now.
    kept[0] = kept[0] * BigInteger(2);
    EXPECT_EQ(kept[0].ToString(), "197530864219753086420");
    EXPECT_EQ(kept[1].ToString(), "98765432109876543210");  // values never change
}

}  // namespace
}  // namespace tarvolin
