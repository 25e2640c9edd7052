/*
 * Turns field values into a flat table of objects that refer to each other by index. Nested parts
 * go in first, since an outer object needs the index that graph_.Add gave its inner one; Finish
 * then adds the record itself as root and gives the table away. graph_ and written_ carry over
 * from call to call, so one builder serves one record: make the member values, then call Finish
 * last.
 */
#include "game/state/RecordGraphBuilder.h"

#include <bit>
#include <cstring>

#include "game/state/RecordLayouts.h"

namespace tarvolin {

using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

namespace {

// Arrays are copied to and from the stream's little-endian layout as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// length may exceed the number of values, and the rest stays zero: five int32 values with length 8
// give 32 bytes, 20 copied and 12 zero. It must not be smaller, or the copy would run past raw.
// Empty input skips memcpy, as data() may then be null.
template <class T>
Object PrimitiveArray(PrimitiveType type, const std::vector<T>& values, std::size_t length) {
    Object array;
    array.kind = Object::Kind::PrimitiveArray;
    array.elementType = nrbf::MemberType::PrimitiveArray(type);
    array.length = static_cast<int32_t>(length);
    array.raw.assign(length * sizeof(T), 0);
    if (!values.empty()) std::memcpy(array.raw.data(), values.data(), values.size() * sizeof(T));
    return array;
}

// Keeps the layout's address, not a copy, so the layout has to outlive the graph.
Object ClassObject(const nrbf::ClassLayout& layout, std::vector<Value> members) {
    Object object;
    object.kind = Object::Kind::Class;
    object.layout = &layout;
    object.members = std::move(members);
    return object;
}

}  // namespace

// Sizes 1 to 4 give 4, 5 gives 8 and 9 gives 16.
int32_t RecordGraphBuilder::ListCapacity(std::size_t size) {
    if (size == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < size) capacity *= 2;
    return static_cast<int32_t>(capacity);
}

Value RecordGraphBuilder::BigInteger(const tarvolin::BigInteger& value) {
    // A match returns the earlier index and adds nothing to the graph.
    for (const auto& [known, index] : written_)
        if (known.SharesWith(value)) return Value::Ref(index);
    DigitsArray digits = value.ToDigits();
    int32_t words =
        graph_.Add(PrimitiveArray(PrimitiveType::UInt32, digits.m_data, digits.m_data.size()));
    int32_t array = graph_.Add(ClassObject(RecordLayouts::DigitsArray(),
                                           {Value::Ref(words), Value::Int32(digits.m_dataUsed)}));
    int32_t index = graph_.Add(ClassObject(RecordLayouts::BigInteger(), {Value::Ref(array)}));
    written_.emplace_back(value, index);
    return Value::Ref(index);
}

Value RecordGraphBuilder::List(const nrbf::ClassLayout& layout, Object items, std::size_t size) {
    int32_t array = graph_.Add(std::move(items));
    auto count = static_cast<int32_t>(size);
    // Each element was added once, and adding is what moves a list's change counter.
    return Value::Ref(graph_.Add(
        ClassObject(layout, {Value::Ref(array), Value::Int32(count), Value::Int32(count)})));
}

Value RecordGraphBuilder::Int32List(const std::vector<int32_t>& list) {
    return List(RecordLayouts::Int32List(),
                PrimitiveArray(PrimitiveType::Int32, list, ListCapacity(list.size())), list.size());
}

// length covers the spare slots, but entries holds the real elements alone: five numbers give
// length 8 and entries 0 to 4.
Value RecordGraphBuilder::BigIntegerList(const std::vector<tarvolin::BigInteger>& list) {
    Object items;
    items.kind = Object::Kind::ObjectArray;
    items.elementType = RecordLayouts::BigIntegerType();
    items.length = ListCapacity(list.size());
    items.entries.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        items.entries.push_back({static_cast<int32_t>(i), BigInteger(list[i])});
    }
    return List(RecordLayouts::BigIntegerList(), std::move(items), list.size());
}

// Equal strings are not merged: each element gets an object of its own.
Value RecordGraphBuilder::StringList(const std::vector<std::string>& list) {
    Object items;
    items.kind = Object::Kind::ObjectArray;
    items.elementType = nrbf::MemberType::String();
    items.length = ListCapacity(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        items.entries.push_back({static_cast<int32_t>(i), String(list[i])});
    }
    return List(RecordLayouts::StringList(), std::move(items), list.size());
}

Value RecordGraphBuilder::String(std::string_view text) {
    Object object;
    object.kind = Object::Kind::String;
    object.text = std::string(text);
    return Value::Ref(graph_.Add(std::move(object)));
}

Value RecordGraphBuilder::OptionalString(const std::optional<std::string>& text) {
    return text ? String(*text) : Value::Null();
}

nrbf::Graph RecordGraphBuilder::Finish(const nrbf::ClassLayout& layout,
                                       std::vector<Value> members) {
    graph_.root = graph_.Add(ClassObject(layout, std::move(members)));
    // These indices belong to the graph being handed over and would mean nothing in another.
    written_.clear();
    return std::move(graph_);
}

}  // namespace tarvolin
