#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// The words of a big integer as the player record stores them: two's complement, least
// significant word first, the last word holding only sign bits.
struct DigitsArray {
    std::vector<uint32_t> m_data;
    int32_t m_dataUsed = 1;

    static constexpr uint32_t AllBits = 0xFFFFFFFFu;
    static constexpr uint32_t HiBitSet = 0x80000000u;
};

// Arbitrary-precision signed integer. Immutable once made; copies share one GMP value, so
// fields that hold the same amount (steel and its largest value) stay cheap and equal.
class BigInteger {
public:
    BigInteger();                              // zero (stored as 2 words)
    BigInteger(int32_t value);                 // NOLINT: implicit, like the game's literals
    BigInteger(int64_t value);                 // NOLINT
    BigInteger(uint64_t value);                // NOLINT
    explicit BigInteger(std::string_view digits);  // decimal parsing rule; throws on bad text
    explicit BigInteger(const mpz_class& value, int32_t words = 0);

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);  // truncates to zero

    friend bool operator==(const BigInteger& a, const BigInteger& b);
    friend bool operator<(const BigInteger& a, const BigInteger& b);
    friend bool operator>(const BigInteger& a, const BigInteger& b);
    friend bool operator<=(const BigInteger& a, const BigInteger& b);
    friend bool operator>=(const BigInteger& a, const BigInteger& b);
    static int Compare(const BigInteger& a, const BigInteger& b);

    std::string ToString() const;
    std::string ToComma() const;

    // Stored word layout of the player record.
    DigitsArray ToDigits() const;
    static BigInteger FromDigits(const DigitsArray& digits);  // throws std::invalid_argument

    const mpz_class& value() const;
    // Two values are the same object when they share storage (a shared record member).
    bool SharesWith(const BigInteger& other) const { return value_ == other.value_; }

private:
    std::shared_ptr<const mpz_class> value_;
    int32_t words_ = 2;  // array length the value would be stored with
};

}  // namespace tarvolin
