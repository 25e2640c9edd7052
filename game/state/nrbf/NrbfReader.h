#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

#include "game/state/nrbf/ByteReader.h"
#include "game/state/nrbf/NrbfGraph.h"

namespace tarvolin::nrbf {

// Reads an MS-NRBF stream from untrusted bytes into a graph. It stops at MessageEnd and ignores
// what follows (the working-buffer padding). Any malformed input is an NrbfError naming what
// was wrong: a truncated record, an unknown or misplaced record type, a count beyond the bytes
// left, a duplicate object id, a reference to an object that never appears, a cycle. Counts
// never size an allocation before the bytes they promise are known to be there.
class Reader {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr std::size_t kMaxObjects = 65536;

    static Graph Read(std::span<const uint8_t> bytes);

private:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}

    void ReadStream();
    uint8_t NextRecordType(std::string_view what);
    int32_t ReadObjectRecord(uint8_t type);
    void ReadLibrary();
    int32_t ReadClass(uint8_t type);
    int32_t ReadClassWithId();
    std::vector<Value> ReadMembers(const ClassLayout& layout);
    ClassLayout ReadClassInfo(int32_t& id);
    void ReadMemberTypes(ClassLayout& layout);
    MemberType ReadAdditionalInfo(BinaryType binary, bool withLibrary);
    PrimitiveType ReadPrimitiveType(std::string_view what);
    int32_t ReadString();
    int32_t ReadPrimitiveArray();
    int32_t ReadObjectArray(uint8_t type);
    std::vector<ArrayEntry> ReadElements(int32_t length);
    Value ReadValue(const MemberType& type, std::string_view what);
    Value ReadRecordValue(bool allowPrimitive, std::string_view what);
    Value ReadPrimitive(PrimitiveType type, std::string_view what);
    int32_t ReadObjectId(std::string_view what);
    int32_t ReadLength(std::string_view what, std::size_t minBytesEach);
    int32_t Register(Object::Kind kind, int32_t id);
    const std::string& LibraryName(int32_t id);

    void Resolve();
    void ResolveValue(Value& value);
    void CheckForCycles() const;

    ByteReader in_;
    Graph graph_;
    // Stream id -> object index. Writers number objects from 1 upwards, so small ids live in a
    // plain table and only unusual ones go to the map.
    class IdTable {
    public:
        bool contains(int32_t id) const { return Find(id) >= 0; }
        int32_t Find(int32_t id) const;
        void Add(int32_t id, int32_t index);

    private:
        static constexpr int32_t kDense = 1 << 16;
        std::vector<int32_t> dense_;
        std::unordered_map<int32_t, int32_t> sparse_;
    };

    IdTable objectIndex_;
    IdTable metadata_;   // class object id -> index into graph_.layouts
    IdTable libraries_;  // library id -> index into libraryNames_
    std::vector<std::string> libraryNames_;
    int32_t rootId_ = 0;
    int depth_ = 0;
};

}  // namespace tarvolin::nrbf
