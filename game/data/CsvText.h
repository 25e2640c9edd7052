#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splitting and number reading for the balance tables' plain comma-separated text.
namespace tarvolin::csv {

// `data` cut at every `separator`; empty pieces are kept, so n separators give n + 1 pieces.
std::vector<std::string> Split(std::string_view data, char separator);

// Optional white space, an optional sign, decimal digits, optional white space.
std::optional<int32_t> ReadInt32(std::string_view text);

// A decimal number with "." as the decimal point (no exponent), white space around it allowed.
std::optional<float> ReadFloat(std::string_view text);

bool IsSpace(char c);
std::string_view Trim(std::string_view text);

}  // namespace tarvolin::csv
