/*
 * Builds a byte stream one piece at a time: each call appends to a single vector and returns the
 * builder, so a stream reads as a chain in the order of its bytes. The record helpers are made of
 * the primitive writers, and none checks ids, counts or nesting, so the caller must append records
 * and member values in a valid order.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Assembles MS-NRBF bytes by hand, straight from the published record layouts, so tests can
// check the reader and the writer against streams our writer did not make.
class StreamBytes {
public:
    StreamBytes& U8(uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    // Writes the low byte first: 258 becomes 02 01 00 00 and -1 becomes four FF bytes. The shift
    // is done on the unsigned value.
    StreamBytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    StreamBytes& U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Length-prefixed string (7-bit groups, low group first).
    StreamBytes& Lps(std::string_view text) {
        auto n = static_cast<uint32_t>(text.size());
        // The loop runs at least once, so empty text still gets its single zero length byte. A
        // length of 200 gives C8 01: the low seven bits with the continue bit set, then the
        // remaining 1.
        do {
            uint8_t group = n & 0x7F;
            n >>= 7;
            U8(n ? (group | 0x80) : group);
        } while (n);
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    StreamBytes& Raw(std::initializer_list<uint8_t> raw) {
        bytes_.insert(bytes_.end(), raw.begin(), raw.end());
        return *this;
    }

    // Records.
    StreamBytes& Header(int32_t rootId) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBytes& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Lps(name); }
    // ClassInfo: id, name, member count, member names.
    StreamBytes& ClassInfo(int32_t id, std::string_view name,
                           std::initializer_list<std::string_view> members) {
        // No record type byte is written here; the caller puts it in front, and adds whatever
        // follows the member names.
        I32(id).Lps(name).I32(static_cast<int32_t>(members.size()));
        for (auto m : members) Lps(m);
        return *this;
    }
    // Reuses the class layout already written under metadataId, so only the member values have to
    // follow.
    StreamBytes& ClassWithId(int32_t id, int32_t metadataId) {
        return U8(1).I32(id).I32(metadataId);
    }
    StreamBytes& Ref(int32_t id) { return U8(9).I32(id); }
    StreamBytes& Null() { return U8(10); }
    StreamBytes& End() { return U8(11); }
    StreamBytes& String(int32_t id, std::string_view text) { return U8(6).I32(id).Lps(text); }
    StreamBytes& Int32Array(int32_t id, std::initializer_list<int32_t> values) {
        U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(8);
        for (auto v : values) I32(v);
        return *this;
    }
    StreamBytes& UInt32Array(int32_t id, std::initializer_list<uint32_t> values) {
        // The first 15 is the record type, the second the element type; they are equal by chance.
        U8(15).I32(id).I32(static_cast<int32_t>(values.size())).U8(15);
        // The cast keeps the bits, so 4294967295 is written as four FF bytes.
        for (auto v : values) I32(static_cast<int32_t>(v));
        return *this;
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};
