#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace service {

inline constexpr std::size_t kMaxNameLength = 16;
// Why `name` cannot be a display name, or nothing when it can: valid UTF-8 (no overlong forms,
// surrogates or values past U+10FFFF), 1 to 16 code points, no control characters, not only
// spaces.
std::optional<std::string> DisplayNameProblem(std::string_view name);

// A leaderboard score: a non-negative decimal integer of any size, without a sign or leading
// zeros, at most kMaxScoreDigits digits.
inline constexpr std::size_t kMaxScoreDigits = 1000;
bool IsScore(std::string_view text);
// Compares two scores (IsScore texts) as integers: shorter is smaller, then digit by digit.
int CompareScores(std::string_view a, std::string_view b);

// Whether `text` is exactly `length` lower- or upper-case hex digits.
bool IsHex(std::string_view text, std::size_t length);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// The deepest nesting of arrays and objects in a JSON text, read without parsing it, so a text
// nested past what a parser should take can be refused first.
std::size_t JsonNestingDepth(std::string_view text);

}  // namespace service
