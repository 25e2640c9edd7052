/*
 * Cuts text at a separator and reads whole and decimal numbers with strict, locale-independent
 * rules. The number readers trim white space, take the sign off themselves and scan the remaining
 * characters. They return an empty optional for text they refuse, leaving the caller to build the
 * error message.
 */
#include "game/data/CsvText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/FromChars.h"

namespace tarvolin::csv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> Split(std::string_view data, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = data.find(separator, start);
        if (end == std::string_view::npos) break;
        pieces.emplace_back(data.substr(start, end - start));
        start = end + 1;
    }
    // The tail after the last separator is always added, so empty input gives one empty piece and
    // "a," gives "a" and "".
    pieces.emplace_back(data.substr(start));
    return pieces;
}

// The range from tab to carriage return also covers line feed, so the "\r" of a "\r\n" line end is
// trimmed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int32_t> ReadInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Lets the magnitude reach 2147483648, one above the maximum, because -2147483648 is
        // valid. Checking after each digit also keeps the 64-bit value from overflowing on long
        // input.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Refuses 2147483648 without a minus sign, which the check in the loop let through.
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<float> ReadFloat(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    // std::from_chars does not accept a leading "+", so the sign is handled here and applied at
    // the end.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and exponents, which no designer means here.
    bool seenDigit = false;
    bool seenPoint = false;
    for (char c : text) {
        if (IsDigit(c)) {
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text, a lone sign and a lone point.
    if (!seenDigit) return std::nullopt;
    float value = 0;
    auto [end, error] =
        engine::FromChars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace tarvolin::csv
