// The service's own checks of client text: names, scores and JSON nesting.
#include <gtest/gtest.h>

#include "service/Text.h"

namespace {

using service::CompareScores;
using service::DisplayNameProblem;
using service::IsScore;

TEST(DisplayName, AcceptsWhatAPlayerTypesAndRefusesTheRest) {
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"플레이어1234", true},
        {"Robert'); --", true},                         // only a text: stored as it is
        {"가나다라마바사아자차카타파하가나", true},     // 16 code points, 48 bytes
        {"가나다라마바사아자차카타파하가나다", false},  // 17
        {"abcdefghijklmnop", true},
        {"abcdefghijklmnopq", false},
        {"", false},
        {"   ", false},
        {"a\tb", false},
        {std::string("a\0b", 3), false},
        {"a\x7f", false},
        {"a\xc2\x85", false},         // U+0085, a C1 control
        {"\xff\xfe", false},          // not UTF-8
        {"\xc0\xaf", false},          // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\xe2\x80\xa8", false},      // line separator
        {"abc\xe4\xb8", false},       // cut inside a character
        {"😀 ok", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!DisplayNameProblem(c.name).has_value(), c.accepted) << '"' << c.name << '"';
}

TEST(Scores, ComparePastSixtyFourBits) {
    EXPECT_TRUE(IsScore("0"));
    EXPECT_TRUE(IsScore("18446744073709551616"));  // 2^64
    for (const char* bad : {"", "-1", "01", "1.5", "1e9", " 1", "1 ", "0x10", "١"})
        EXPECT_FALSE(IsScore(bad)) << bad;
    EXPECT_FALSE(IsScore(std::string(service::kMaxScoreDigits + 1, '9')));

    EXPECT_LT(CompareScores("9", "10"), 0);
    EXPECT_LT(CompareScores("18446744073709551615", "18446744073709551616"), 0);
    EXPECT_GT(CompareScores("100000000000000000000000", "99999999999999999999999"), 0);
    EXPECT_EQ(CompareScores("123", "123"), 0);
}

TEST(JsonDepth, CountsNestingOutsideStringsOnly) {
    EXPECT_EQ(service::JsonNestingDepth(R"({"a":[1,{"b":[]}]})"), 4u);
    EXPECT_EQ(service::JsonNestingDepth(R"({"a":"[[[[{{{{\"[["})"), 1u);
    EXPECT_EQ(service::JsonNestingDepth(std::string(100000, '[')), 100000u);
}

}  // namespace
