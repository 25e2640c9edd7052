#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace service {

// Secrets come from the operating system's generator through OpenSSL; a failure to get random
// bytes is a std::runtime_error, never a weak value.
std::string RandomHex(std::size_t bytes);
// A one-time link code: kLinkCodeLength characters from an alphabet without look-alikes.
inline constexpr std::size_t kLinkCodeLength = 8;
std::string RandomLinkCode();
// A random display-name suffix: exactly four decimal digits.
std::string RandomDigits(std::size_t count);

// Lower-case hex of the SHA-256 of `text`.
std::string Sha256Hex(std::string_view text);

}  // namespace service
