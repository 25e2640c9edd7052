#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/state/nrbf/NrbfTypes.h"

namespace tarvolin::nrbf {

// A member value or an array element: null, a primitive (its bits, zero-extended to 64), or a
// reference to an object of the graph by its index.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    uint64_t bits = 0;
    int32_t object = -1;

    static Value Null() { return {}; }
    static Value Of(PrimitiveType type, uint64_t bits) { return {Kind::Primitive, type, bits, -1}; }
    static Value Boolean(bool v) { return Of(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(int32_t v) { return Of(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
    static Value UInt64(uint64_t v) { return Of(PrimitiveType::UInt64, v); }
    static Value DateTime(uint64_t raw) { return Of(PrimitiveType::DateTime, raw); }
    static Value Ref(int32_t index) { return {Kind::Object, PrimitiveType::Null, 0, index}; }

    bool isNull() const { return kind == Kind::Null; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    bool AsBool() const { return bits != 0; }
};

// A non-null element of an object or string array; the others are null.
struct ArrayEntry {
    int32_t index = 0;
    Value value;
};

// One object of a stream. Which fields mean something depends on the kind.
struct Object {
    enum class Kind : uint8_t { Class, String, PrimitiveArray, ObjectArray };

    Kind kind = Kind::Class;
    int32_t id = 0;  // the stream's object id (set by the reader; the writer assigns its own)

    // Class: its layout (owned by the graph or static) and one value per member.
    const ClassLayout* layout = nullptr;
    std::vector<Value> members;

    // String.
    std::string text;

    // PrimitiveArray: `length` elements of `elementType`, little-endian, packed.
    // ObjectArray: `length` elements of `elementType` (Object, String, Class or SystemClass),
    // of which only the non-null ones are kept, in ascending index order, so that a long run of
    // nulls costs nothing to hold.
    MemberType elementType;
    int32_t length = 0;
    std::vector<uint8_t> raw;
    std::vector<ArrayEntry> entries;

    template <class T>
    T Element(int32_t i) const {
        T v;
        std::memcpy(&v, raw.data() + static_cast<std::size_t>(i) * sizeof(T), sizeof(T));
        return v;
    }
};

// A decoded or to-be-written object graph: the objects and which one is the root.
struct Graph {
    std::vector<Object> objects;
    int32_t root = -1;
    // Layouts read from a stream; the objects point into them.
    std::vector<std::unique_ptr<ClassLayout>> layouts;

    int32_t Add(Object object) {
        objects.push_back(std::move(object));
        return static_cast<int32_t>(objects.size() - 1);
    }
};

}  // namespace tarvolin::nrbf
