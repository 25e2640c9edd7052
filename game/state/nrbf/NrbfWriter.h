#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/state/nrbf/NrbfGraph.h"
#include "game/state/nrbf/WorkingBuffer.h"

namespace tarvolin::nrbf {

// Writes a graph as an MS-NRBF stream laid out the way the platform's serializer does it: the
// header, the root object, then every object it refers to in the order they were first met,
// then MessageEnd. Strings are written inline where first met; every other object is written
// once and referred to by id, so an object reachable from two members stays one object. The
// second object of a class reuses the first one's metadata (ClassWithId), and a library is
// announced right before the first record that names it.
class Writer {
public:
    static WorkingBuffer Write(const Graph& graph);

private:
    explicit Writer(const Graph& graph);

    void WriteGraph();
    void WriteObject(int32_t index);
    void WriteClass(const Object& object, int32_t id);
    void WriteClassInfo(const ClassLayout& layout, int32_t id);
    void WriteMemberTypes(const ClassLayout& layout);
    void WritePrimitiveArray(const Object& object, int32_t id);
    void WriteObjectArray(const Object& object, int32_t id);
    void WriteString(const Object& object, int32_t id);
    void WriteValue(const Value& value, const MemberType& type);
    void WriteRecordValue(const Value& value);
    void WritePrimitive(PrimitiveType type, uint64_t bits);
    void WriteNulls(int32_t count);

    int32_t IdOf(int32_t index);
    int32_t LibraryId(const std::string& name);
    void AnnounceLibraries(const ClassLayout& layout);
    void AnnounceLibrary(const std::string& name);

    const Graph& graph_;
    WorkingBuffer out_;
    std::vector<int32_t> ids_;  // per object index; 0 = not met yet
    int32_t nextId_ = 1;
    std::deque<int32_t> pending_;
    std::vector<std::pair<const ClassLayout*, int32_t>> metadata_;  // layout -> first object id
    std::vector<std::pair<std::string, int32_t>> libraries_;
};

}  // namespace tarvolin::nrbf
