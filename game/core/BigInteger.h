#pragma once

#include <gmpxx.h>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

namespace detail {

// One immutable value: the reference count, the stored array length and a read-only GMP view
// whose limbs follow the node in the same allocation, so making a value costs one allocation,
// exactly like a bare mpz_class.
struct BigIntegerNode {
    std::atomic<int32_t> refs{1};
    int32_t words = 0;  // stored array length; 0 means "as short as the layout rules allow"
    int32_t limbCapacity = 0;  // limbs allocated after the node, to give the block back
    __mpz_struct z{};   // _mp_d points just past the node, _mp_alloc stays 0 (never reallocated)
};

void DestroyBigIntegerNode(BigIntegerNode* node) noexcept;

}  // namespace detail

// Arbitrary-precision signed integer. Immutable once made; copies share one stored value, so
// fields that hold the same amount (steel and its largest value) stay cheap and equal, and the
// record writer can tell that they are one object (SharesWith).
class BigInteger {
    template <typename T>
    static constexpr bool IsCharacter =
        std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, unsigned char> ||
        std::same_as<T, wchar_t> || std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
        std::same_as<T, char32_t>;

public:
    BigInteger();                              // zero, stored as 2 words; a new object each time
    BigInteger(int32_t value);                 // NOLINT: implicit, like the game's literals
    BigInteger(int64_t value);                 // NOLINT
    BigInteger(uint64_t value);                // NOLINT
    // Other integer types (unsigned int, long long, ...) widen to 64 bits like the three above.
    template <std::signed_integral T>
        requires(!std::same_as<T, int32_t> && !std::same_as<T, int64_t> && !IsCharacter<T>)
    BigInteger(T value) : BigInteger(static_cast<int64_t>(value)) {}  // NOLINT
    template <std::unsigned_integral T>
        requires(!std::same_as<T, uint64_t> && !std::same_as<T, bool> && !IsCharacter<T>)
    BigInteger(T value) : BigInteger(static_cast<uint64_t>(value)) {}  // NOLINT
    // Decimal text: trimmed, upper-cased, an optional leading "-", then digits. Missing or empty
    // text is std::invalid_argument, any other character std::out_of_range.
    explicit BigInteger(std::string_view digits);
    // `words` is the stored array length (0: the shortest the layout allows); a length too short
    // for the value is std::invalid_argument.
    explicit BigInteger(const mpz_class& value, int32_t words = 0);

    BigInteger(const BigInteger& other) noexcept : node_(other.node_) { Retain(); }
    // A moved-from value reads as zero; it never shares with anything.
    BigInteger(BigInteger&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    BigInteger& operator=(const BigInteger& other) noexcept {
        BigInteger copy(other);
        std::swap(node_, copy.node_);
        return *this;
    }
    BigInteger& operator=(BigInteger&& other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~BigInteger() { Release(); }

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);  // truncates to zero;
                                                                           // std::domain_error on 0

    friend bool operator==(const BigInteger& a, const BigInteger& b);
    friend bool operator<(const BigInteger& a, const BigInteger& b);
    friend bool operator>(const BigInteger& a, const BigInteger& b);
    friend bool operator<=(const BigInteger& a, const BigInteger& b);
    friend bool operator>=(const BigInteger& a, const BigInteger& b);
    static int Compare(const BigInteger& a, const BigInteger& b);

    std::string ToString() const;
    std::string ToComma() const;  // digits grouped by three with ","
    // The same texts appended to `out`, which keeps its capacity: a label updated every hit
    // reuses one buffer.
    void AppendString(std::string& out) const;
    void AppendComma(std::string& out) const;

    // The game's only way out of the type: values that fit a signed 64-bit integer.
    bool FitsInt64() const;
    int64_t ToInt64() const;  // std::out_of_range when !FitsInt64()

    // Stored word layout of the player record.
    DigitsArray ToDigits() const;
    static BigInteger FromDigits(const DigitsArray& digits);  // throws std::invalid_argument

    // Read-only GMP views of the value, for code that needs other arithmetic.
    mpz_srcptr get_mpz_t() const;
    mpz_class value() const { return mpz_class(get_mpz_t()); }
    int Sign() const { return mpz_sgn(get_mpz_t()); }

    // Two values are the same object when they share storage (a shared record member).
    bool SharesWith(const BigInteger& other) const {
        return node_ != nullptr && node_ == other.node_;
    }

private:
    explicit BigInteger(detail::BigIntegerNode* node) noexcept : node_(node) {}

    void Retain() const noexcept {
        if (node_ != nullptr) node_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept {
        // A sole owner needs no atomic read-modify-write: nobody else can add a reference.
        if (node_ != nullptr && (node_->refs.load(std::memory_order_acquire) == 1 ||
                                 node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)) {
            detail::DestroyBigIntegerNode(node_);
        }
    }

    detail::BigIntegerNode* node_ = nullptr;
};

}  // namespace tarvolin
