#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/state/nrbf/NrbfError.h"

namespace tarvolin::nrbf {

// Little-endian reads from untrusted bytes. Every read checks the bytes left first and fails
// with a message naming what was being read and where, so nothing is ever read or allocated
// past the end.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t U8(std::string_view what) { return static_cast<uint8_t>(Fixed(1, what)); }
    int32_t I32(std::string_view what) {
        return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4, what)));
    }
    uint64_t Fixed(std::size_t size, std::string_view what) {
        Need(size, what);
        uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= uint64_t{bytes_[offset_ + i]} << (8 * i);
        offset_ += size;
        return value;
    }
    // A length-prefixed UTF-8 string.
    std::string String(std::string_view what);
    std::span<const uint8_t> Bytes(std::size_t size, std::string_view what);

    std::size_t offset() const { return offset_; }
    std::size_t remaining() const { return bytes_.size() - offset_; }

    [[noreturn]] void Fail(std::string_view message) const;

private:
    void Need(std::size_t size, std::string_view what) const {
        if (size > remaining()) [[unlikely]]
            FailShort(size, what);
    }
    [[noreturn]] void FailShort(std::size_t size, std::string_view what) const;

    std::span<const uint8_t> bytes_;
    std::size_t offset_ = 0;
};

}  // namespace tarvolin::nrbf
