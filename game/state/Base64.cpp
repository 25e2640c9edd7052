/*
 * Converts bytes to Base64 text and back with look-up tables built at compile time. Encode turns
 * whole 3-byte groups into pairs of characters and finishes one or two leftover bytes separately.
 * Decode works out the padding first, runs through the groups before the last in a tight loop and
 * handles the last one apart. Its loops only detect that a group is bad; FailAt then rescans the
 * text to name the character in the error.
 */
#include "game/state/Base64.h"

#include <array>
#include <cstring>

namespace tarvolin {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Must be negative: Decode ORs the four values of a group together, and one bad character is
// enough to set the sign bit.
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr auto kDecode = MakeDecodeTable();

// Every 12-bit value as its two characters, so a 3-byte group encodes in two look-ups.
constexpr std::array<char, 2 * 4096> MakePairTable() {
    std::array<char, 2 * 4096> table{};
    for (std::size_t i = 0; i < 4096; ++i) {
        table[2 * i] = kAlphabet[i >> 6];
        table[2 * i + 1] = kAlphabet[i & 63];
    }
    return table;
}

constexpr auto kPairs = MakePairTable();

std::string Describe(char c) {
    auto byte = static_cast<unsigned char>(c);
    // Visible ASCII is quoted as it is; a space, control character or high byte is given in hex,
    // so a newline reads as byte 0x0A.
    if (byte >= 0x21 && byte < 0x7F) return std::string("\"") + c + "\"";
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    // The length rounds up to whole groups, so 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    // Filling with '=' puts the padding in place beforehand.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, out += 4) {
        uint32_t n = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        // The upper 12 bits pick the first pair and the lower 12 the second: "Man" is 0x4D616E,
        // whose halves 0x4D6 and 0x16E give "TW" and "Fu".
        std::memcpy(out, &kPairs[2 * (n >> 12)], 2);
        std::memcpy(out + 2, &kPairs[2 * (n & 0xFFF)], 2);
    }
    std::size_t left = bytes.size() - i;
    if (left > 0) {
        // Missing bytes count as zero bits: "M" alone gives "TQ" and keeps both '=' signs.
        uint32_t n = uint32_t{bytes[i]} << 16 | (left == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        out[0] = kAlphabet[n >> 18];
        out[1] = kAlphabet[(n >> 12) & 63];
        if (left == 2) out[2] = kAlphabet[(n >> 6) & 63];
    }
    return text;
}

namespace {

// The slow path, only for text known to be malformed: finds the first bad character.
[[noreturn]] void FailAt(std::string_view text, std::size_t padding) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // The last `padding` places must hold '=', and no other place may: "A=AA" has no padding,
        // so it fails at position 1.
        bool padSlot = i >= text.size() - padding;
        bool valid = padSlot ? c == '=' : kDecode[static_cast<uint8_t>(c)] != kInvalid;
        if (!valid) {
            throw Base64Error(
                "Base64 text has " + Describe(c) + " at position " + std::to_string(i) +
                (c == '=' ? ", where padding may not stand" : ", which is not Base64"));
        }
    }
    throw Base64Error("Base64 text is malformed");
}

}  // namespace

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        throw Base64Error("Base64 text of " + std::to_string(text.size()) +
                          " characters is not a whole number of 4-character groups (truncated?)");
    }
    if (text.empty()) return {};
    // The two checks above guarantee at least four characters, so size() - 2 is in range. "TQ=="
    // has padding 2 and therefore 3 - 2 = 1 byte.
    std::size_t padding = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> bytes(text.size() / 4 * 3 - padding);
    uint8_t* out = bytes.data();
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    std::size_t full = text.size() / 4 - 1;  // groups before the last one, which may be padded
    for (std::size_t group = 0; group < full; ++group, in += 4, out += 3) {
        int32_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        if ((a | b | c | d) < 0) FailAt(text, padding);
        auto n = static_cast<uint32_t>(a << 18 | b << 12 | c << 6 | d);
        out[0] = static_cast<uint8_t>(n >> 16);
        out[1] = static_cast<uint8_t>(n >> 8);
        out[2] = static_cast<uint8_t>(n);
    }
    int32_t digits[4];
    for (std::size_t k = 0; k < 4; ++k) {
        bool padSlot = k >= 4 - padding;
        // Valid padding counts as zero so the group can be assembled like a full one; '=' in
        // another slot is invalid through kDecode.
        digits[k] = padSlot ? (in[k] == '=' ? 0 : kInvalid) : kDecode[in[k]];
    }
    if ((digits[0] | digits[1] | digits[2] | digits[3]) < 0) FailAt(text, padding);
    auto n = static_cast<uint32_t>(digits[0] << 18 | digits[1] << 12 | digits[2] << 6 | digits[3]);
    *out++ = static_cast<uint8_t>(n >> 16);
    // These tests match the size given to the vector; without them a padded group would write past
    // its end.
    if (padding < 2) *out++ = static_cast<uint8_t>(n >> 8);
    if (padding < 1) *out++ = static_cast<uint8_t>(n);
    return bytes;
}

}  // namespace tarvolin
