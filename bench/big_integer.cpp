// Our immutable BigInteger against bare mpz_class on the two operations the play field runs
// most: adding a hit to the steel amount and printing amounts with thousands separators.
#include "game/core/BigInteger.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Makes a decimal of exactly count digits, the given first digit and then sevens: Digits(4, '9')
// is "9777". The count must be at least 1, because text[0] is overwritten.
std::string Digits(int count, char first) {
    std::string text(static_cast<std::size_t>(count), '7');
    text[0] = first;
    return text;
}

// The comma form written the plain way on a bare GMP value, as code without our type would.
std::string MpzToComma(const mpz_class& value) {
    std::string text = value.get_str();
    // A minus sign is copied ahead of the loop, so it never counts as a digit.
    std::size_t start = text[0] == '-' ? 1 : 0;
    std::string grouped = text.substr(0, start);
    for (std::size_t i = start; i < text.size(); ++i) {
        // A comma goes in when the digits left, this one included, are a multiple of three. For
        // "-123456" that holds at i = 1, where i > start prevents a leading comma, and at i = 4,
        // giving "-123,456".
        if (i > start && (text.size() - i) % 3 == 0) grouped += ',';
        grouped += text[i];
    }
    return grouped;
}

void BM_Add_BigInteger(benchmark::State& state) {
    auto digits = static_cast<int>(state.range(0));
    // These operands carry out of the top digit, as 9777 + 3777 = 13554, so the sum is one digit
    // longer than either.
    tarvolin::BigInteger a(Digits(digits, '9')), b(Digits(digits, '3'));
    for (auto _ : state) {
        tarvolin::BigInteger sum = a + b;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Add_Mpz(benchmark::State& state) {
    auto digits = static_cast<int>(state.range(0));
    mpz_class a(Digits(digits, '9')), b(Digits(digits, '3'));
    for (auto _ : state) {
        mpz_class sum = a + b;
        benchmark::DoNotOptimize(sum);
    }
}

// Steel accumulating hit after hit: the old value is dropped as the new one is made.
void BM_Accumulate_BigInteger(benchmark::State& state) {
    auto digits = static_cast<int>(state.range(0));
    // The hit has half the digits, so steel keeps its length for a very long run: at 20 digits it
    // takes about fourteen billion additions to gain one. The argument must be at least 2.
    tarvolin::BigInteger steel(Digits(digits, '1')), hit(Digits(digits / 2, '5'));
    for (auto _ : state) {
        steel = steel + hit;
        benchmark::DoNotOptimize(steel);
    }
}

void BM_Accumulate_Mpz(benchmark::State& state) {
    auto digits = static_cast<int>(state.range(0));
    mpz_class steel(Digits(digits, '1')), hit(Digits(digits / 2, '5'));
    for (auto _ : state) {
        // gmpxx evaluates this sum straight into steel, with no temporary number.
        steel = steel + hit;
        benchmark::DoNotOptimize(steel);
    }
}

void BM_ToComma_BigInteger(benchmark::State& state) {
    tarvolin::BigInteger value(Digits(static_cast<int>(state.range(0)), '9'));
    for (auto _ : state) benchmark::DoNotOptimize(value.ToComma());
}

void BM_ToComma_Mpz(benchmark::State& state) {
    mpz_class value(Digits(static_cast<int>(state.range(0)), '9'));
    for (auto _ : state) benchmark::DoNotOptimize(MpzToComma(value));
}

void BM_Copy_BigInteger(benchmark::State& state) {
    tarvolin::BigInteger value(Digits(static_cast<int>(state.range(0)), '9'));
    for (auto _ : state) {
        tarvolin::BigInteger copy = value;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_Copy_Mpz(benchmark::State& state) {
    mpz_class value(Digits(static_cast<int>(state.range(0)), '9'));
    for (auto _ : state) {
        // Each mpz_class copy allocates and fills its own limbs, so its cost grows with the
        // length.
        mpz_class copy = value;
        benchmark::DoNotOptimize(copy);
    }
}

void BM_ToDigits_BigInteger(benchmark::State& state) {
    tarvolin::BigInteger value(Digits(static_cast<int>(state.range(0)), '9'));
    for (auto _ : state) benchmark::DoNotOptimize(value.ToDigits());
}

}  // namespace

// The argument is the digit count: with a leading 9, 20 digits fill two 64-bit limbs and 200 fill
// eleven.
BENCHMARK(BM_Add_BigInteger)->Arg(20)->Arg(200);
BENCHMARK(BM_Add_Mpz)->Arg(20)->Arg(200);
BENCHMARK(BM_Accumulate_BigInteger)->Arg(20)->Arg(200);
BENCHMARK(BM_Accumulate_Mpz)->Arg(20)->Arg(200);
BENCHMARK(BM_ToComma_BigInteger)->Arg(20)->Arg(200);
BENCHMARK(BM_ToComma_Mpz)->Arg(20)->Arg(200);
BENCHMARK(BM_Copy_BigInteger)->Arg(20)->Arg(200);
BENCHMARK(BM_Copy_Mpz)->Arg(20)->Arg(200);
BENCHMARK(BM_ToDigits_BigInteger)->Arg(20)->Arg(200);

BENCHMARK_MAIN();
