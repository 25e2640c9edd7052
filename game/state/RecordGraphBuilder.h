#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/BigInteger.h"
#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin {

// Builds the object graph of a record from its field values, with the nested layouts of big
// integers and lists. A big integer shared by two fields becomes one object of the graph.
class RecordGraphBuilder {
public:
    RecordGraphBuilder() { graph_.objects.reserve(64); }

    nrbf::Value BigInteger(const tarvolin::BigInteger& value);
    nrbf::Value Int32List(const std::vector<int32_t>& list);
    nrbf::Value BigIntegerList(const std::vector<tarvolin::BigInteger>& list);
    nrbf::Value StringList(const std::vector<std::string>& list);
    nrbf::Value String(std::string_view text);
    nrbf::Value OptionalString(const std::optional<std::string>& text);

    // Adds the root object and hands the graph over.
    nrbf::Graph Finish(const nrbf::ClassLayout& layout, std::vector<nrbf::Value> members);

    // The capacity a list reaches when its elements are added one by one: none while empty,
    // then 4, doubling as it fills.
    static int32_t ListCapacity(std::size_t size);

private:
    nrbf::Value List(const nrbf::ClassLayout& layout, nrbf::Object items, std::size_t size);

    nrbf::Graph graph_;
    std::vector<std::pair<tarvolin::BigInteger, int32_t>> written_;
};

}  // namespace tarvolin
