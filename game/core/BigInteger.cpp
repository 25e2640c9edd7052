/*
 * Implements an immutable big integer on top of GMP. Each operation computes limbs straight into a
 * fresh pooled node through NodeBuilder, which then seals them behind a read-only mpz view; the
 * operands are only read, so they may share storage. A node also remembers how many 32-bit words
 * its value takes in the player record: values made from integers keep a fixed length, while sums,
 * products and quotients store 0 and get the shortest layout. ToDigits and FromDigits convert
 * between GMP's sign and magnitude and the record's two's complement words.
 */
#include "game/core/BigInteger.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "engine/scene/SmallBlockPool.h"
#include "game/data/CsvText.h"

namespace tarvolin {

static_assert(GMP_NAIL_BITS == 0, "the word layout code assumes limbs without nail bits");
// ToDigits cuts each limb into kWordsPerLimb words by shifting, which needs an even split.
static_assert(GMP_NUMB_BITS % 32 == 0, "a limb must hold whole 32-bit words");

namespace detail {

namespace {

// Limbs start at the first limb-aligned address after the node header.
constexpr std::size_t kLimbOffset =
    (sizeof(BigIntegerNode) + alignof(mp_limb_t) - 1) / alignof(mp_limb_t) * alignof(mp_limb_t);

}  // namespace

// Allocation and release both take their size from here, so the two must be given the same limb
// count.
std::size_t NodeBytes(mp_size_t limbs) {
    return kLimbOffset + static_cast<std::size_t>(limbs) * sizeof(mp_limb_t);
}

void DestroyBigIntegerNode(BigIntegerNode* node) noexcept {
    // The size is read from the node before the node is destroyed.
    const std::size_t bytes = NodeBytes(node->limbCapacity);
    std::destroy_at(node);
    engine::SmallBlockPool::Release(node, bytes);
}

}  // namespace detail

namespace {

using detail::BigIntegerNode;

constexpr int kWordsPerLimb = GMP_NUMB_BITS / 32;
// Four words are enough for each 64-bit input: the magnitude takes at most two, and one more holds
// the sign.
constexpr int32_t kInt64Words = 4;  // a value made from a 64-bit integer is stored in 4 words
constexpr int32_t kZeroWords = 2;   // the zero made without an argument is stored in 2 words

mp_limb_t* LimbsOf(BigIntegerNode* node) {
    return reinterpret_cast<mp_limb_t*>(reinterpret_cast<char*>(node) + detail::kLimbOffset);
}

// Owns a node while it is being filled, so nothing leaks if a step in between throws.
class NodeBuilder {
public:
    NodeBuilder(mp_size_t capacity, int32_t words) {
        // Zero has no limbs, but one is allocated anyway so that limbs_[0] below lies inside the
        // block.
        capacity = std::max<mp_size_t>(capacity, 1);
        // Values are made on every hit; the pool keeps their blocks for the next ones.
        void* raw = engine::SmallBlockPool::Allocate(detail::NodeBytes(capacity));
        node_ = std::construct_at(static_cast<BigIntegerNode*>(raw));
        node_->words = words;
        // Records the raised capacity, not the requested one, because the release computes the
        // block size from it.
        node_->limbCapacity = static_cast<int32_t>(capacity);
        limbs_ = LimbsOf(node_);
        limbs_[0] = 0;
    }
    NodeBuilder(const NodeBuilder&) = delete;
    NodeBuilder& operator=(const NodeBuilder&) = delete;
    ~NodeBuilder() {
        if (node_ != nullptr) detail::DestroyBigIntegerNode(node_);
    }

    mp_limb_t* limbs() const { return limbs_; }

    // `signedSize`: limb count with the value's sign; high zero limbs are trimmed by GMP.
    BigIntegerNode* Finish(mp_size_t signedSize) {
        // The view points into this same block and owns nothing, so it needs no mpz_clear. After
        // the exchange the caller holds the node's single reference and the destructor does
        // nothing.
        mpz_roinit_n(&node_->z, limbs_, signedSize);
        return std::exchange(node_, nullptr);
    }

private:
    BigIntegerNode* node_ = nullptr;
    mp_limb_t* limbs_ = nullptr;
};

// Stands in for a null node, which is what a moved-from value holds. It has size 0 and a valid
// limb pointer, so callers need no null check.
mpz_srcptr ZeroView() {
    static mp_limb_t limb = 0;
    static const __mpz_struct zero{0, 0, &limb};
    return &zero;
}

// Drops the high zero limbs that a subtraction, product or quotient can leave; a result of 0 means
// the value is zero.
mp_size_t Normalized(const mp_limb_t* limbs, mp_size_t n) {
    while (n > 0 && limbs[n - 1] == 0) --n;
    return n;
}

// Takes the sign apart from the magnitude, so the whole unsigned 64-bit range fits. Limbs are
// filled lowest first, one or two of them depending on GMP's limb size.
BigIntegerNode* MakeFromMagnitude64(uint64_t magnitude, bool negative, int32_t words) {
    constexpr mp_size_t kLimbs = 64 / GMP_NUMB_BITS;
    NodeBuilder builder(kLimbs, words);
    for (mp_size_t i = 0; i < kLimbs; ++i) {
        builder.limbs()[i] = static_cast<mp_limb_t>(magnitude >> (i * GMP_NUMB_BITS));
    }
    mp_size_t n = Normalized(builder.limbs(), kLimbs);
    return builder.Finish(negative ? -n : n);
}

BigIntegerNode* MakeFromMpz(mpz_srcptr value, int32_t words) {
    mp_size_t n = static_cast<mp_size_t>(mpz_size(value));
    NodeBuilder builder(n, words);
    if (n > 0) std::memcpy(builder.limbs(), mpz_limbs_read(value), n * sizeof(mp_limb_t));
    return builder.Finish(mpz_sgn(value) < 0 ? -n : n);
}

// Sum of a and (b or -b), written straight into one new node.
BigIntegerNode* AddSigned(mpz_srcptr a, mpz_srcptr b, bool negateB) {
    const mp_limb_t* ap = mpz_limbs_read(a);
    const mp_limb_t* bp = mpz_limbs_read(b);
    auto an = static_cast<mp_size_t>(mpz_size(a));
    auto bn = static_cast<mp_size_t>(mpz_size(b));
    bool aNeg = mpz_sgn(a) < 0;
    // Subtraction is addition with b's sign flipped: 5 - 7 becomes 5 + (-7). From here on the
    // signs are handled apart from the magnitudes.
    bool bNeg = (mpz_sgn(b) < 0) != negateB;
    // mpn_add and mpn_sub want the longer operand first. The signs are swapped along with the
    // limbs, so 0 - 5 still gives -5.
    if (an < bn) {
        std::swap(ap, bp);
        std::swap(an, bn);
        std::swap(aNeg, bNeg);
    }
    // One spare limb takes the carry of an addition.
    NodeBuilder builder(an + 1, 0);
    mp_limb_t* rp = builder.limbs();
    if (bn == 0) {
        if (an > 0) std::memcpy(rp, ap, an * sizeof(mp_limb_t));
        return builder.Finish(aNeg ? -an : an);
    }
    if (aNeg == bNeg) {
        rp[an] = mpn_add(rp, ap, an, bp, bn);
        mp_size_t n = an + (rp[an] != 0 ? 1 : 0);
        return builder.Finish(aNeg ? -n : n);
    }
    // After the swap, a longer a is also the larger magnitude, since mpz values have no high zero
    // limbs. Only equal lengths need their limbs compared.
    int cmp = an != bn ? 1 : mpn_cmp(ap, bp, an);
    if (cmp == 0) return builder.Finish(0);
    if (cmp > 0) {
        mpn_sub(rp, ap, an, bp, bn);
        mp_size_t n = Normalized(rp, an);
        return builder.Finish(aNeg ? -n : n);
    }
    // Here b has the larger magnitude, so the operands trade places and the result takes b's sign:
    // for 5 + (-7), 7 - 5 gives 2 and the answer is -2.
    mpn_sub_n(rp, bp, ap, an);
    mp_size_t n = Normalized(rp, an);
    return builder.Finish(bNeg ? -n : n);
}

// Shortest stored layout of a value: the array length and m_dataUsed.
struct Layout {
    int32_t used;
    int32_t length;
};

// Rounds up: 32 bits need one word, 33 need two, and 0 bits need none.
int32_t WordsForBits(std::size_t bits) { return static_cast<int32_t>((bits + 31) / 32); }

Layout NaturalLayout(mpz_srcptr z) {
    int sign = mpz_sgn(z);
    if (sign == 0) return {1, kZeroWords};
    std::size_t bits = mpz_sizeinbase(z, 2);
    if (sign > 0) {
        int32_t used = WordsForBits(bits);
        // The extra word is the zero sign word. It is needed even when the top bit of the last
        // used word is clear, so 5 is stored as {5, 0} with used 1.
        return {used, used + 1};
    }
    // -m in two's complement is the bitwise complement of m - 1, so its words that are not all
    // ones are exactly the non-zero words of m - 1; one word of sign follows them.
    bool powerOfTwo = mpz_scan1(z, 0) == bits - 1;
    // For -5, three bits make one word plus the sign word, so 2. For -2^32, m - 1 has 32 bits
    // instead of 33, so the answer is 2 rather than 3. The lower bound of 2 matters for -1, where
    // m - 1 is zero and has no words.
    int32_t used = std::max(2, WordsForBits(powerOfTwo ? bits - 1 : bits) + 1);
    return {used, used};
}

// The shortest array that holds the value: zero also fits a single sign word.
int32_t MinimumLength(mpz_srcptr z) { return mpz_sgn(z) == 0 ? 1 : NaturalLayout(z).length; }

}  // namespace

BigInteger::BigInteger() : node_(MakeFromMagnitude64(0, false, kZeroWords)) {}

BigInteger::BigInteger(int32_t value) : BigInteger(static_cast<int64_t>(value)) {}

// The negation is done in unsigned arithmetic, because negating the smallest int64_t would
// overflow; it gives the magnitude 2^63.
BigInteger::BigInteger(int64_t value)
    : node_(MakeFromMagnitude64(value < 0 ? 0 - static_cast<uint64_t>(value)
                                          : static_cast<uint64_t>(value),
                                value < 0, kInt64Words)) {}

BigInteger::BigInteger(uint64_t value) : node_(MakeFromMagnitude64(value, false, kInt64Words)) {}

BigInteger::BigInteger(std::string_view digits) {
    // A view without data gets its own message, apart from text that is empty or becomes empty
    // after trimming.
    if (digits.data() == nullptr) throw std::invalid_argument("BigInteger: \"digits\" is missing");
    std::string_view text = csv::Trim(digits);
    if (text.empty()) throw std::invalid_argument("BigInteger: \"digits\" is empty");
    bool negative = text.front() == '-';
    std::string_view body = negative ? text.substr(1) : text;
    // Letters would be digits of a larger radix; in radix 10 they are as wrong as any other sign.
    for (char c : body) {
        if (c < '0' || c > '9') {
            throw std::out_of_range("BigInteger: \"digits\" out of range: \"" + std::string(text) +
                                    "\" is not a decimal number");
        }
    }
    mpz_class value;
    // mpz_set_str needs a terminated string, which a view does not promise, hence the copy. A lone
    // "-" has no digits and reads as zero.
    if (!body.empty()) mpz_set_str(value.get_mpz_t(), std::string(body).c_str(), 10);
    if (negative) mpz_neg(value.get_mpz_t(), value.get_mpz_t());
    node_ = MakeFromMpz(value.get_mpz_t(), 0);
}

BigInteger::BigInteger(const mpz_class& value, int32_t words) {
    // A length of 0 passes unchecked, since ToDigits then works out the shortest one.
    if (words != 0 && words < MinimumLength(value.get_mpz_t())) {
        throw std::invalid_argument("BigInteger: " + std::to_string(words) +
                                    " words cannot hold " + value.get_str());
    }
    node_ = MakeFromMpz(value.get_mpz_t(), words);
}

mpz_srcptr BigInteger::get_mpz_t() const { return node_ != nullptr ? &node_->z : ZeroView(); }

BigInteger operator+(const BigInteger& a, const BigInteger& b) {
    return BigInteger(AddSigned(a.get_mpz_t(), b.get_mpz_t(), false));
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
    return BigInteger(AddSigned(a.get_mpz_t(), b.get_mpz_t(), true));
}

BigInteger operator*(const BigInteger& a, const BigInteger& b) {
    mpz_srcptr x = a.get_mpz_t();
    mpz_srcptr y = b.get_mpz_t();
    // mpn_mul requires the longer factor first and at least one limb in the shorter, so zero is
    // answered separately below.
    if (mpz_size(x) < mpz_size(y)) std::swap(x, y);
    auto xn = static_cast<mp_size_t>(mpz_size(x));
    auto yn = static_cast<mp_size_t>(mpz_size(y));
    if (yn == 0) return BigInteger(MakeFromMagnitude64(0, false, 0));
    NodeBuilder builder(xn + yn, 0);
    mpn_mul(builder.limbs(), mpz_limbs_read(x), xn, mpz_limbs_read(y), yn);
    // A product of xn and yn limbs may need one limb fewer than xn + yn.
    mp_size_t n = Normalized(builder.limbs(), xn + yn);
    bool negative = (mpz_sgn(x) < 0) != (mpz_sgn(y) < 0);
    return BigInteger(builder.Finish(negative ? -n : n));
}

BigInteger operator/(const BigInteger& a, const BigInteger& b) {
    mpz_srcptr x = a.get_mpz_t();
    mpz_srcptr y = b.get_mpz_t();
    auto xn = static_cast<mp_size_t>(mpz_size(x));
    auto yn = static_cast<mp_size_t>(mpz_size(y));
    if (yn == 0) throw std::domain_error("BigInteger: division by zero");
    // A dividend of smaller magnitude gives 0 at once; this also keeps xn at least yn, as
    // mpn_tdiv_qr requires.
    if (xn < yn || mpz_cmpabs(x, y) < 0) return BigInteger(MakeFromMagnitude64(0, false, 0));
    mp_size_t qn = xn - yn + 1;
    NodeBuilder builder(qn, 0);
    // The remainder is thrown away, but GMP needs yn limbs to write it to. Divisors of up to 8
    // limbs use the stack and avoid a heap allocation.
    std::array<mp_limb_t, 8> smallRemainder{};
    std::vector<mp_limb_t> largeRemainder;
    mp_limb_t* remainder = smallRemainder.data();
    if (yn > static_cast<mp_size_t>(smallRemainder.size())) {
        largeRemainder.resize(static_cast<std::size_t>(yn));
        remainder = largeRemainder.data();
    }
    mpn_tdiv_qr(builder.limbs(), remainder, 0, mpz_limbs_read(x), xn, mpz_limbs_read(y), yn);
    mp_size_t n = Normalized(builder.limbs(), qn);
    // The quotient of the magnitudes gets its sign afterwards, which is what truncates toward
    // zero: -7 / 2 gives -3.
    bool negative = (mpz_sgn(x) < 0) != (mpz_sgn(y) < 0);
    return BigInteger(builder.Finish(negative ? -n : n));
}

bool operator==(const BigInteger& a, const BigInteger& b) { return BigInteger::Compare(a, b) == 0; }
bool operator<(const BigInteger& a, const BigInteger& b) { return BigInteger::Compare(a, b) < 0; }
bool operator>(const BigInteger& a, const BigInteger& b) { return BigInteger::Compare(a, b) > 0; }
bool operator<=(const BigInteger& a, const BigInteger& b) { return BigInteger::Compare(a, b) <= 0; }
bool operator>=(const BigInteger& a, const BigInteger& b) { return BigInteger::Compare(a, b) >= 0; }

// Compares values only: a 5 stored in four words equals a 5 with the shortest layout.
int BigInteger::Compare(const BigInteger& a, const BigInteger& b) {
    return mpz_cmp(a.get_mpz_t(), b.get_mpz_t());
}

std::string BigInteger::ToString() const {
    std::string text;
    AppendString(text);
    return text;
}

std::string BigInteger::ToComma() const {
    std::string text;
    AppendComma(text);
    return text;
}

void BigInteger::AppendString(std::string& out) const {
    mpz_srcptr z = get_mpz_t();
    const std::size_t start = out.size();
    out.resize(start + mpz_sizeinbase(z, 10) + 2);  // the size may be one too large, plus sign
    mpz_get_str(out.data() + start, 10, z);
    // Cuts off the terminating null and whatever the size estimate left over.
    out.resize(start + std::strlen(out.c_str() + start));
}

void BigInteger::AppendComma(std::string& out) const {
    const std::size_t start = out.size();
    AppendString(out);
    const std::size_t sign = out[start] == '-' ? 1 : 0;
    const std::size_t digits = out.size() - start - sign;
    // Up to three digits need no comma, and the sign is not counted, so -999 stays as it is.
    if (digits < 4) return;

    // Digits are grouped by three from the right, filled from the back so that every digit
    // moves at most once and nothing overlaps what is still to be read.
    const std::size_t commas = (digits - 1) / 3;
    std::size_t in = out.size();
    out.resize(out.size() + commas);
    std::size_t write = out.size();
    for (std::size_t group = 0; group < commas; ++group) {
        for (int k = 0; k < 3; ++k) out[--write] = out[--in];
        out[--write] = ',';
    }
}

bool BigInteger::FitsInt64() const {
    mpz_srcptr z = get_mpz_t();
    if (mpz_sgn(z) == 0) return true;
    std::size_t bits = mpz_sizeinbase(z, 2);
    if (bits <= 63) return true;
    // A 64-bit magnitude whose lowest set bit is bit 63 has no other bit set.
    return mpz_sgn(z) < 0 && bits == 64 && mpz_scan1(z, 0) == 63;  // exactly -2^63
}

int64_t BigInteger::ToInt64() const {
    if (!FitsInt64()) throw std::out_of_range("BigInteger: " + ToString() + " does not fit 64 bits");
    mpz_srcptr z = get_mpz_t();
    uint64_t magnitude = 0;
    const mp_limb_t* limbs = mpz_limbs_read(z);
    for (std::size_t i = 0; i < mpz_size(z); ++i) {
        magnitude |= static_cast<uint64_t>(limbs[i]) << (i * GMP_NUMB_BITS);
    }
    // Negating while still unsigned lets 2^63 become the smallest int64_t without overflow.
    return mpz_sgn(z) < 0 ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

DigitsArray BigInteger::ToDigits() const {
    mpz_srcptr z = get_mpz_t();
    Layout layout = NaturalLayout(z);
    // A moved-from value is laid out like the default zero, in two words.
    int32_t stored = node_ != nullptr ? node_->words : kZeroWords;
    auto length = static_cast<std::size_t>(stored != 0 ? std::max(stored, MinimumLength(z))
                                                       : layout.length);

    DigitsArray digits;
    digits.m_data.assign(length, 0);
    const mp_limb_t* limbs = mpz_limbs_read(z);
    for (std::size_t i = 0; i < mpz_size(z); ++i) {
        for (int j = 0; j < kWordsPerLimb; ++j) {
            std::size_t index = i * kWordsPerLimb + j;
            // The top limb can reach past the array, but the words dropped there are zero: -2^64
            // has two 64-bit limbs, or four words, and a length of 3.
            if (index < length) digits.m_data[index] = static_cast<uint32_t>(limbs[i] >> (32 * j));
        }
    }
    // Turns the magnitude into two's complement by inverting the words and adding 1 from the
    // lowest up. The padding becomes all ones: -1 in four words is four times AllBits, with
    // m_dataUsed 2.
    if (mpz_sgn(z) < 0) {
        uint32_t carry = 1;
        for (auto& word : digits.m_data) {
            word = ~word + carry;
            carry = (carry != 0 && word == 0) ? 1 : 0;
        }
    }
    digits.m_dataUsed = layout.used;
    return digits;
}

BigInteger BigInteger::FromDigits(const DigitsArray& digits) {
    const auto& data = digits.m_data;
    if (data.empty()) throw std::invalid_argument("BigInteger: stored word array is empty");
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::invalid_argument("BigInteger: stored word array is too long");
    }
    auto length = static_cast<int32_t>(data.size());
    if (digits.m_dataUsed < 1 || digits.m_dataUsed > length) {
        throw std::invalid_argument("BigInteger: m_dataUsed " + std::to_string(digits.m_dataUsed) +
                                    " is outside 1.." + std::to_string(length));
    }
    uint32_t signWord = data.back();
    if (signWord != 0 && signWord != DigitsArray::AllBits) {
        throw std::invalid_argument("BigInteger: last stored word is not a sign word");
    }
    // Words past m_dataUsed read as the sign word whatever the array holds there.
    mpz_class value;
    // Reads the used words as one unsigned number, lowest word first and each in native byte
    // order.
    mpz_import(value.get_mpz_t(), static_cast<std::size_t>(digits.m_dataUsed), -1,
               sizeof(uint32_t), 0, 0, data.data());
    // Subtracting 2^(32 * used) restores a negative value: with one used word, 0xFFFFFFFB - 2^32
    // is -5.
    if (signWord == DigitsArray::AllBits) {
        mpz_class wrap;
        mpz_setbit(wrap.get_mpz_t(), 32 * static_cast<mp_bitcnt_t>(digits.m_dataUsed));
        value -= wrap;
    }
    // A lone all-ones word reads as -1 but cannot carry m_dataUsed 2; it is saved in 2 words.
    return BigInteger(value, std::max(length, MinimumLength(value.get_mpz_t())));
}

}  // namespace tarvolin
