/*
 * Takes a decoded graph apart again, checking objects before their members are used. Expect makes
 * sure that a value refers to an object of the wanted kind, ExpectClass adds the comparison of
 * layouts, and the readers of numbers, lists and strings build on these two, picking members by
 * position. A caller starts at Root and passes that object's members to the reader for each field.
 * matched_ and bigIntegerSlot_ carry results from one call to the next. The graph is held by
 * reference and has to outlive the reader.
 */
#include "game/state/RecordGraphReader.h"

#include <algorithm>
#include <stdexcept>

#include "game/state/RecordError.h"
#include "game/state/RecordLayouts.h"

namespace tarvolin {

using nrbf::Object;
using nrbf::Value;
using Where = RecordGraphReader::Where;

namespace {

[[noreturn]] void Fail(const Where& where, std::string_view suffix, const std::string& message) {
    throw RecordError(where.Text(suffix) + ": " + message);
}

// The `size` elements of an array of objects, each made by `convert`; a missing one (null)
// fails. The count may promise more elements than the stream holds; only entries are real.
template <class T, class Convert>
std::vector<T> DenseElements(const Object& items, int32_t size, const Where& where,
                             Convert convert) {
    std::vector<T> list;
    // size comes from the stream, so the reservation is capped by the entries really present: a
    // count of two billion with three entries reserves room for three.
    list.reserve(std::min(static_cast<std::size_t>(size), items.entries.size()));
    std::size_t next = 0;
    for (int32_t i = 0; i < size; ++i) {
        Where at(where.path, i);
        // Entries are expected in rising index order, with empty slots left out. With size 3 and
        // entries 0 and 2, i = 1 meets index 2 and fails as element [1]. Entries left over once
        // size elements are made are ignored.
        if (next >= items.entries.size() || items.entries[next].index != i)
            Fail(at, "", "is null");
        list.push_back(convert(items.entries[next++].value, at));
    }
    return list;
}

std::string KindName(Object::Kind kind) {
    switch (kind) {
        case Object::Kind::Class:
            return "a class object";
        case Object::Kind::String:
            return "a string";
        case Object::Kind::PrimitiveArray:
            return "a primitive array";
        case Object::Kind::ObjectArray:
            return "an object array";
    }
    return "an object";
}

std::string Names(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return "(" + out + ")";
}

}  // namespace

// -1 marks a value that is not a list element, so element 0 still prints: path "UserData.items",
// element 0 and suffix ".m_digits" give "UserData.items[0].m_digits".
std::string Where::Text(std::string_view suffix) const {
    std::string text(path);
    if (element >= 0) text += "[" + std::to_string(element) + "]";
    text += suffix;
    return text;
}

const Object& RecordGraphReader::Root(const nrbf::ClassLayout& layout, std::string_view path) {
    return ExpectClass(Value::Ref(graph_.root), layout, path);
}

// The returned reference points into the graph. Null and primitives are ruled out first because
// value.object is an index only when the value refers to an object.
const Object& RecordGraphReader::Expect(const Value& value, Object::Kind kind, Where where,
                                        std::string_view suffix) {
    if (value.kind == Value::Kind::Null) Fail(where, suffix, "is null, expected " + KindName(kind));
    if (value.kind != Value::Kind::Object)
        Fail(where, suffix, "is a primitive, expected " + KindName(kind));
    const Object& object = graph_.objects.at(static_cast<std::size_t>(value.object));
    if (object.kind != kind) {
        Fail(where, suffix, "is " + KindName(object.kind) + ", expected " + KindName(kind));
    }
    return object;
}

const Object& RecordGraphReader::ExpectClass(const Value& value, const nrbf::ClassLayout& layout,
                                             Where where, std::string_view suffix) {
    const Object& object = Expect(value, Object::Kind::Class, where, suffix);
    CheckLayout(*object.layout, layout, where, suffix);
    return object;
}

// Callers read members by position and as fixed types, which works only if names, order and types
// agree with the expected layout.
void RecordGraphReader::CheckLayout(const nrbf::ClassLayout& found,
                                    const nrbf::ClassLayout& expected, Where where,
                                    std::string_view suffix) {
    if (&found == &expected) return;
    // Pairs are compared by address, so a hundred numbers sharing one stream layout cost one full
    // comparison.
    for (const auto& [a, b] : matched_)
        if (a == &found && b == &expected) return;
    if (found.name != expected.name) {
        Fail(where, suffix,
             "class \"" + found.name + "\" is not the expected \"" + expected.name + "\"");
    }
    if (found.library != expected.library) {
        Fail(where, suffix,
             "class \"" + found.name + "\" comes from library \"" + found.library +
                 "\", expected \"" + expected.library + "\"");
    }
    if (found.memberNames != expected.memberNames) {
        Fail(where, suffix,
             "class \"" + found.name + "\" has the members " + Names(found.memberNames) +
                 ", expected " + Names(expected.memberNames));
    }
    for (std::size_t i = 0; i < found.memberTypes.size(); ++i) {
        if (!(found.memberTypes[i] == expected.memberTypes[i])) {
            Fail(where, suffix,
                 "member " + found.memberNames[i] + " of \"" + found.name + "\" is " +
                     found.memberTypes[i].Describe() + ", expected " +
                     expected.memberTypes[i].Describe());
        }
    }
    matched_.emplace_back(&found, &expected);
}

BigInteger RecordGraphReader::BigInteger(const Value& value, Where where) {
    if (value.kind == Value::Kind::Object) {
        // A slot of -1 means not read yet. Any other slot belongs to an object whose layout has
        // been checked, so the stored number is returned at once.
        if (int32_t slot = bigIntegerSlot_.at(static_cast<std::size_t>(value.object)); slot >= 0) {
            return bigIntegers_[slot];
        }
    }
    const Object& big = ExpectClass(value, RecordLayouts::BigInteger(), where);
    const Object& digits =
        ExpectClass(big.members[0], RecordLayouts::DigitsArray(), where, ".m_digits");
    const Object& words =
        Expect(digits.members[0], Object::Kind::PrimitiveArray, where, ".m_digits.m_data");
    // The layout check covers the type the member declares. The array states its own element type,
    // and reading elements of another width as uint32_t would give wrong words.
    if (words.elementType.primitive != nrbf::PrimitiveType::UInt32) {
        Fail(where, ".m_digits.m_data",
             "holds " + words.elementType.Describe() + ", expected array of UInt32");
    }
    DigitsArray stored;
    stored.m_data.resize(static_cast<std::size_t>(words.length));
    for (int32_t i = 0; i < words.length; ++i) stored.m_data[i] = words.Element<uint32_t>(i);
    // The used count is taken as stored and handed to FromDigits with all the words, spare ones
    // included; an invalid_argument from there becomes a RecordError.
    stored.m_dataUsed = digits.members[1].AsInt32();
    try {
        bigIntegerSlot_[value.object] = static_cast<int32_t>(bigIntegers_.size());
        bigIntegers_.push_back(tarvolin::BigInteger::FromDigits(stored));
        return bigIntegers_.back();
    } catch (const std::invalid_argument& e) {
        Fail(where, ".m_digits", e.what());
    }
}

std::pair<const Object*, int32_t> RecordGraphReader::ListItems(const Value& value,
                                                               const nrbf::ClassLayout& layout,
                                                               Object::Kind itemsKind,
                                                               Where where) {
    const Object& list = ExpectClass(value, layout, where);
    const Object& items = Expect(list.members[0], itemsKind, where, "._items");
    int32_t size = list.members[1].AsInt32();
    // With a capacity of 8, sizes 0 to 8 pass, while 9 and -1 fail. Callers rely on this when they
    // cast size to std::size_t and index the items. The third member, _version, is not read.
    if (size < 0 || size > items.length) {
        Fail(where, "",
             "_size " + std::to_string(size) + " is outside 0.." + std::to_string(items.length) +
                 ", the capacity of _items");
    }
    return {&items, size};
}

std::vector<int32_t> RecordGraphReader::Int32List(const Value& value, Where where) {
    auto [items, size] =
        ListItems(value, RecordLayouts::Int32List(), Object::Kind::PrimitiveArray, where);
    if (items->elementType.primitive != nrbf::PrimitiveType::Int32) {
        Fail(where, "._items",
             "holds " + items->elementType.Describe() + ", expected array of Int32");
    }
    std::vector<int32_t> list(static_cast<std::size_t>(size));
    for (int32_t i = 0; i < size; ++i) list[i] = items->Element<int32_t>(i);
    return list;
}

std::vector<BigInteger> RecordGraphReader::BigIntegerList(const Value& value, Where where) {
    auto [items, size] =
        ListItems(value, RecordLayouts::BigIntegerList(), Object::Kind::ObjectArray, where);
    if (items->elementType != RecordLayouts::BigIntegerType()) {
        Fail(where, "._items",
             "holds " + items->elementType.Describe() + ", expected " +
                 RecordLayouts::BigIntegerType().Describe());
    }
    // The index in at goes along, so a failure deep inside a number is reported under the right
    // list element.
    return DenseElements<tarvolin::BigInteger>(
        *items, size, where, [this](const Value& v, Where at) { return BigInteger(v, at); });
}

std::vector<std::string> RecordGraphReader::StringList(const Value& value, Where where) {
    auto [items, size] =
        ListItems(value, RecordLayouts::StringList(), Object::Kind::ObjectArray, where);
    if (items->elementType.binary != nrbf::BinaryType::String) {
        Fail(where, "._items",
             "holds " + items->elementType.Describe() + ", expected array of String");
    }
    // A slot without an entry fails in DenseElements; an entry holding null fails in Expect.
    return DenseElements<std::string>(*items, size, where, [this](const Value& v, Where at) {
        return Expect(v, Object::Kind::String, at).text;
    });
}

std::optional<std::string> RecordGraphReader::String(const Value& value, Where where) {
    // Null is a valid value here and means no text, unlike in StringList.
    if (value.isNull()) return std::nullopt;
    return Expect(value, Object::Kind::String, where).text;
}

// The value's kind is not tested, so the caller has to pass a member that the checked layout
// declares as DateTime.
DateTime RecordGraphReader::DateTime(const Value& value, Where where) {
    tarvolin::DateTime date{value.bits};
    if (date.ticks() > tarvolin::DateTime::kMaxTicks) {
        Fail(where, "", "ticks " + std::to_string(date.ticks()) + " are past the last valid date");
    }
    return date;
}

}  // namespace tarvolin
