#include "service/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace service {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
// 31 letters and digits without 0/O, 1/I/L, so a code read aloud or typed is not mistaken.
constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("the random source failed");
    return bytes;
}

std::string Hex(const unsigned char* data, std::size_t size) {
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kHexDigits[data[i] >> 4]);
        out.push_back(kHexDigits[data[i] & 0x0f]);
    }
    return out;
}

// Characters drawn uniformly from `alphabet`: bytes past the last whole multiple of its size
// are drawn again, so no character is likelier than another.
std::string RandomFrom(std::string_view alphabet, std::size_t count) {
    const unsigned limit = 256 - 256 % alphabet.size();
    std::string out;
    while (out.size() < count) {
        for (unsigned char byte : RandomBytes(count * 2)) {
            if (byte >= limit) continue;
            out.push_back(alphabet[byte % alphabet.size()]);
            if (out.size() == count) break;
        }
    }
    return out;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
    const auto raw = RandomBytes(bytes);
    return Hex(raw.data(), raw.size());
}

std::string RandomLinkCode() { return RandomFrom(kCodeAlphabet, kLinkCodeLength); }

std::string RandomDigits(std::size_t count) { return RandomFrom("0123456789", count); }

std::string Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest.data(), length);
}

}  // namespace service
