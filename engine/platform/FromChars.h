#pragma once

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace engine {

// std::from_chars for float and double through one parser on every platform: some standard
// libraries the game is built with have no floating-point from_chars at all. The contract is the
// standard's: no leading '+' or space, and a number the type cannot hold (too large, or so small
// that it would read as zero) is result_out_of_range with `value` left untouched. Hexadecimal
// floats are not offered: nothing in the game writes them.
template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                 std::chars_format format = std::chars_format::general) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>);
    fast_float::chars_format parserFormat = fast_float::chars_format::general;
    if (format == std::chars_format::fixed) {
        parserFormat = fast_float::chars_format::fixed;
    } else if (format == std::chars_format::scientific) {
        parserFormat = fast_float::chars_format::scientific;
    } else if (format != std::chars_format::general) {
        return {first, std::errc::invalid_argument};
    }
    T parsed{};
    const fast_float::from_chars_result result =
        fast_float::from_chars(first, last, parsed, parserFormat);
    if (result.ec != std::errc()) return {result.ptr, result.ec};

    // The parser rounds what does not fit to infinity or zero without saying so; tell those
    // apart from a written "inf" or a written zero.
    const char* digits = first;
    if (digits != result.ptr && *digits == '-') ++digits;
    const bool writtenInfinity = digits != result.ptr && (*digits == 'i' || *digits == 'I');
    if (std::isinf(parsed) && !writtenInfinity) return {result.ptr, std::errc::result_out_of_range};
    if (parsed == 0) {
        for (const char* p = digits; p != result.ptr && *p != 'e' && *p != 'E'; ++p) {
            if (*p >= '1' && *p <= '9') return {result.ptr, std::errc::result_out_of_range};
        }
    }
    value = parsed;
    return {result.ptr, std::errc()};
}

// Integers keep the standard parser, which every library has; this lets a template read any
// number with one call.
template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
std::from_chars_result FromChars(const char* first, const char* last, T& value, int base = 10) {
    return std::from_chars(first, last, value, base);
}

}  // namespace engine
