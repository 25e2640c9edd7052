#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/BigInteger.h"
#include "game/state/DateTime.h"
#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin {

// Reads a record's field values out of a decoded graph, accepting only the classes and member
// layouts the records are written with. Every mismatch is a RecordError naming the member path
// ("UserData.items[1].m_digits"). Objects referred to twice give shared big integers again.
class RecordGraphReader {
public:
    // Where a value sits ("UserData.items", element 1); turned into text only for a message.
    struct Where {
        Where(std::string_view p) : path(p) {}  // NOLINT: a path converts naturally
        Where(const char* p) : path(p) {}       // NOLINT
        Where(std::string_view p, int32_t e) : path(p), element(e) {}
        std::string Text(std::string_view suffix = {}) const;

        std::string_view path;
        int32_t element = -1;
    };

    explicit RecordGraphReader(const nrbf::Graph& graph)
        : graph_(graph), bigIntegerSlot_(graph.objects.size(), -1) {}

    // The root object, which must be of the given class.
    const nrbf::Object& Root(const nrbf::ClassLayout& layout, std::string_view path);

    tarvolin::BigInteger BigInteger(const nrbf::Value& value, Where where);
    std::vector<int32_t> Int32List(const nrbf::Value& value, Where where);
    std::vector<tarvolin::BigInteger> BigIntegerList(const nrbf::Value& value, Where where);
    std::vector<std::string> StringList(const nrbf::Value& value, Where where);
    std::optional<std::string> String(const nrbf::Value& value, Where where);
    tarvolin::DateTime DateTime(const nrbf::Value& value, Where where);

private:
    const nrbf::Object& Expect(const nrbf::Value& value, nrbf::Object::Kind kind, Where where,
                               std::string_view suffix = {});
    const nrbf::Object& ExpectClass(const nrbf::Value& value, const nrbf::ClassLayout& layout,
                                    Where where, std::string_view suffix = {});
    void CheckLayout(const nrbf::ClassLayout& found, const nrbf::ClassLayout& expected, Where where,
                     std::string_view suffix);
    // The list's items object and its count, checked against the items' capacity.
    std::pair<const nrbf::Object*, int32_t> ListItems(const nrbf::Value& value,
                                                      const nrbf::ClassLayout& layout,
                                                      nrbf::Object::Kind itemsKind, Where where);

    const nrbf::Graph& graph_;
    // Big integers already read, by object index, so an object read twice gives one value.
    std::vector<int32_t> bigIntegerSlot_;
    // Layouts of the stream already found equal to the expected ones.
    std::vector<std::pair<const nrbf::ClassLayout*, const nrbf::ClassLayout*>> matched_;
    std::vector<tarvolin::BigInteger> bigIntegers_;
};

}  // namespace tarvolin
