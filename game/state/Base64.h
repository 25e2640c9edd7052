#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// Text that is not Base64: the message names the position and what was found there.
class Base64Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base64 with the standard alphabet ("+", "/"), "=" padding and no line breaks, as the stored
// records use it. Decoding is strict: the length must be a multiple of four, padding may only
// end the text, and no other character is accepted.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace tarvolin
