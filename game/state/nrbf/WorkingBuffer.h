#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarvolin::nrbf {

// The in-memory stream a record is serialised into. Its buffer grows like the platform's
// memory stream: 256 bytes at first, then doubling, except that a single write needing more
// than double takes exactly what it needs. The stored record is the whole buffer, so the bytes
// past the stream's end are zeros.
class WorkingBuffer {
public:
    static constexpr std::size_t kInitialCapacity = 256;

    void Write(const void* data, std::size_t size) {
        if (size > bytes_.size() - length_) Grow(size);
        if (size > 0) std::memcpy(bytes_.data() + length_, data, size);
        length_ += size;
    }
    void WriteByte(uint8_t value) { Write(&value, 1); }
    void WriteInt32(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value)); }
    void WriteUInt32(uint32_t value) { WriteLittleEndian(value); }
    void WriteUInt64(uint64_t value) { WriteLittleEndian(value); }
    // A length-prefixed UTF-8 string: the length in 7-bit groups, then the bytes.
    void WriteString(std::string_view text);

    std::size_t length() const { return length_; }
    std::size_t capacity() const { return bytes_.size(); }
    // Every byte of the buffer: the stream, then zeros up to the capacity.
    const std::vector<uint8_t>& buffer() const { return bytes_; }

private:
    template <class T>
    void WriteLittleEndian(T value) {
        uint8_t bytes[sizeof(T)];
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
        Write(bytes, sizeof(T));
    }
    void Grow(std::size_t size);

    std::vector<uint8_t> bytes_;
    std::size_t length_ = 0;
};

}  // namespace tarvolin::nrbf
