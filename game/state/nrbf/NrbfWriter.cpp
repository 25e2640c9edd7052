/*
 * Serializes an object graph in one pass, starting at the root and working through a first-in,
 * first-out queue of objects that were referred to but not yet written. An object gets its id when
 * it is first met, and that id also marks it as met, so shared objects and cycles become
 * references instead of repeated records. Libraries draw ids from the same counter and must be
 * announced before a record names them. A graph that breaks the expected rules ends in a
 * std::logic_error, and the partial output is dropped with the writer.
 */
#include "game/state/nrbf/NrbfWriter.h"

#include <algorithm>
#include <stdexcept>

#include "game/state/nrbf/NrbfError.h"

namespace tarvolin::nrbf {

namespace {

// The platform writer hands primitive arrays to the stream in pieces of this size.
constexpr std::size_t kArrayChunk = 4096;

// Reports a badly built graph as std::logic_error, since the graph comes from the calling code and
// not from a stream being read.
void Require(bool condition, const char* what) {
    if (!condition) throw std::logic_error(std::string("record writer: ") + what);
}

uint8_t Byte(RecordType type) { return static_cast<uint8_t>(type); }

}  // namespace

// Each call uses a fresh Writer, so ids, metadata and libraries never carry over from one stream
// to the next. The writer holds the graph by reference, so the graph must stay unchanged until
// this returns.
WorkingBuffer Writer::Write(const Graph& graph) {
    Writer writer(graph);
    writer.WriteGraph();
    return std::move(writer.out_);
}

Writer::Writer(const Graph& graph) : graph_(graph), ids_(graph.objects.size(), 0) {}

void Writer::WriteGraph() {
    Require(graph_.root >= 0 && static_cast<std::size_t>(graph_.root) < graph_.objects.size(),
            "the graph has no root");
    // The root's id is taken before anything else, so it is always 1, and the header can name it
    // before the root's own record is written.
    int32_t rootId = IdOf(graph_.root);
    out_.WriteByte(Byte(RecordType::SerializedStreamHeader));
    out_.WriteInt32(rootId);
    out_.WriteInt32(-1);  // header id
    out_.WriteInt32(1);   // major version
    out_.WriteInt32(0);   // minor version
    WriteObject(graph_.root);
    // WriteObject may append to the queue, so the loop runs until no new object turns up. It ends
    // even for a cyclic graph, because an object that already has an id is not queued again.
    while (!pending_.empty()) {
        int32_t next = pending_.front();
        pending_.pop_front();
        WriteObject(next);
    }
    out_.WriteByte(Byte(RecordType::MessageEnd));
}

// Gives an object its id on first use and the same one afterwards. Asking is therefore not
// neutral: it marks the object as met, which WriteRecordValue has to allow for.
int32_t Writer::IdOf(int32_t index) {
    Require(index >= 0 && static_cast<std::size_t>(index) < ids_.size(),
            "a value refers to an object outside the graph");
    if (ids_[index] == 0) ids_[index] = nextId_++;
    return ids_[index];
}

void Writer::WriteObject(int32_t index) {
    const Object& object = graph_.objects[index];
    int32_t id = IdOf(index);
    switch (object.kind) {
        case Object::Kind::Class:
            WriteClass(object, id);
            break;
        case Object::Kind::String:
            WriteString(object, id);
            break;
        case Object::Kind::PrimitiveArray:
            WritePrimitiveArray(object, id);
            break;
        case Object::Kind::ObjectArray:
            WriteObjectArray(object, id);
            break;
    }
}

void Writer::WriteClass(const Object& object, int32_t id) {
    Require(object.layout != nullptr, "a class object has no layout");
    const ClassLayout& layout = *object.layout;
    Require(object.members.size() == layout.memberNames.size() &&
                layout.memberNames.size() == layout.memberTypes.size(),
            "a class object's members do not match its layout");
    // The pointer test is a shortcut; layouts at different addresses with equal contents also
    // share metadata.
    auto known = std::find_if(metadata_.begin(), metadata_.end(), [&](const auto& m) {
        return m.first == &layout || *m.first == layout;
    });
    if (known != metadata_.end()) {
        out_.WriteByte(Byte(RecordType::ClassWithId));
        out_.WriteInt32(id);
        // Names the first object written with this layout, whose record holds the member names and
        // types.
        out_.WriteInt32(known->second);
    } else {
        // Announcing writes whole records of its own, so it has to finish before the first byte of
        // the class record. With a root of id 1 in a new library, the library takes id 2 and the
        // next new object or library takes 3.
        AnnounceLibraries(layout);
        bool system = layout.library.empty();
        out_.WriteByte(Byte(system ? RecordType::SystemClassWithMembersAndTypes
                                   : RecordType::ClassWithMembersAndTypes));
        WriteClassInfo(layout, id);
        WriteMemberTypes(layout);
        if (!system) out_.WriteInt32(LibraryId(layout.library));
        metadata_.emplace_back(&layout, id);
    }
    for (std::size_t i = 0; i < object.members.size(); ++i) {
        WriteValue(object.members[i], layout.memberTypes[i]);
    }
}

void Writer::WriteClassInfo(const ClassLayout& layout, int32_t id) {
    out_.WriteInt32(id);
    out_.WriteString(layout.name);
    out_.WriteInt32(static_cast<int32_t>(layout.memberNames.size()));
    for (const auto& name : layout.memberNames) out_.WriteString(name);
}

// Works in two passes because the stream holds the kinds of all members first and their extra
// details afterwards. For an Int32 member followed by a String member this gives the bytes 0, 1
// and then 8, as String has no detail to add.
void Writer::WriteMemberTypes(const ClassLayout& layout) {
    for (const auto& type : layout.memberTypes) out_.WriteByte(static_cast<uint8_t>(type.binary));
    for (const auto& type : layout.memberTypes) {
        switch (type.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                out_.WriteByte(static_cast<uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                out_.WriteString(type.className);
                break;
            case BinaryType::Class:
                out_.WriteString(type.className);
                out_.WriteInt32(LibraryId(type.library));
                break;
            default:
                break;
        }
    }
}

void Writer::WritePrimitiveArray(const Object& object, int32_t id) {
    int size = PrimitiveSize(static_cast<uint8_t>(object.elementType.primitive));
    Require(size > 0, "a primitive array of a type without a fixed size");
    Require(object.raw.size() == static_cast<std::size_t>(object.length) * size,
            "a primitive array's bytes do not match its length");
    out_.WriteByte(Byte(RecordType::ArraySinglePrimitive));
    out_.WriteInt32(id);
    out_.WriteInt32(object.length);
    out_.WriteByte(static_cast<uint8_t>(object.elementType.primitive));
    // A payload of 10000 bytes goes out as pieces of 4096, 4096 and 1808; an empty array writes
    // none.
    for (std::size_t at = 0; at < object.raw.size(); at += kArrayChunk) {
        out_.Write(object.raw.data() + at, std::min(kArrayChunk, object.raw.size() - at));
    }
}

void Writer::WriteObjectArray(const Object& object, int32_t id) {
    const MemberType& element = object.elementType;
    switch (element.binary) {
        case BinaryType::Object:
            out_.WriteByte(Byte(RecordType::ArraySingleObject));
            out_.WriteInt32(id);
            out_.WriteInt32(object.length);
            break;
        case BinaryType::String:
            out_.WriteByte(Byte(RecordType::ArraySingleString));
            out_.WriteInt32(id);
            out_.WriteInt32(object.length);
            break;
        case BinaryType::Class:
        case BinaryType::SystemClass:
            // The library record must come before the array record starts, and LibraryId below
            // throws if it is absent.
            if (element.binary == BinaryType::Class) AnnounceLibrary(element.library);
            out_.WriteByte(Byte(RecordType::BinaryArray));
            out_.WriteInt32(id);
            out_.WriteByte(0);  // a single-dimensional array with a zero lower bound
            out_.WriteInt32(1);
            out_.WriteInt32(object.length);
            out_.WriteByte(static_cast<uint8_t>(element.binary));
            out_.WriteString(element.className);
            if (element.binary == BinaryType::Class) out_.WriteInt32(LibraryId(element.library));
            break;
        default:
            Require(false, "an object array of an unsupported element type");
    }
    // Entries are sparse and must be in strictly rising index order; the gaps become runs of
    // nulls. With length 10 and entries at 2 and 3, this writes two nulls, both values with
    // nothing between them, and then six nulls.
    int32_t next = 0;
    for (const auto& entry : object.entries) {
        Require(entry.index >= next && entry.index < object.length,
                "array entries out of order or out of range");
        WriteNulls(entry.index - next);
        WriteRecordValue(entry.value);
        next = entry.index + 1;
    }
    WriteNulls(object.length - next);
}

void Writer::WriteString(const Object& object, int32_t id) {
    out_.WriteByte(Byte(RecordType::BinaryObjectString));
    out_.WriteInt32(id);
    out_.WriteString(object.text);
}

// A primitive member is written as bare bytes, since its type already stands in the class
// metadata. A value of another type is refused because a reader would misjudge its width and lose
// its place in the stream.
void Writer::WriteValue(const Value& value, const MemberType& type) {
    if (type.binary == BinaryType::Primitive) {
        Require(value.kind == Value::Kind::Primitive && value.type == type.primitive,
                "a primitive member holds a value of another type");
        WritePrimitive(type.primitive, value.bits);
        return;
    }
    WriteRecordValue(value);
}

void Writer::WriteRecordValue(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Null:
            out_.WriteByte(Byte(RecordType::ObjectNull));
            return;
        case Value::Kind::Primitive:
            out_.WriteByte(Byte(RecordType::MemberPrimitiveTyped));
            out_.WriteByte(static_cast<uint8_t>(value.type));
            WritePrimitive(value.type, value.bits);
            return;
        case Value::Kind::Object:
            break;
    }
    // Must be read before IdOf, which gives the object an id and would make every object look
    // already met.
    bool met = ids_.at(static_cast<std::size_t>(value.object)) != 0;
    int32_t id = IdOf(value.object);
    const Object& target = graph_.objects[value.object];
    if (met) {
        out_.WriteByte(Byte(RecordType::MemberReference));
        out_.WriteInt32(id);
    } else if (target.kind == Object::Kind::String) {
        WriteString(target, id);
    } else {
        // The object itself is queued, so this reference precedes its record. Not nesting it here
        // also keeps recursion from growing with the depth of the graph.
        out_.WriteByte(Byte(RecordType::MemberReference));
        out_.WriteInt32(id);
        pending_.push_back(value.object);
    }
}

void Writer::WritePrimitive(PrimitiveType type, uint64_t bits) {
    int size = PrimitiveSize(static_cast<uint8_t>(type));
    Require(size > 0, "a primitive value of a type without a fixed size");
    uint8_t bytes[8];
    // Writes the lowest byte first whatever the host's byte order: an Int16 with bits 0x1234
    // becomes 34 12. Bits above the type's size are ignored.
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    out_.Write(bytes, static_cast<std::size_t>(size));
}

// Picks the shortest form for a run of nulls: 1 takes a single byte, 2 to 255 a record with a
// one-byte count, and 256 or more a record with a four-byte count. A count of 0, as between
// adjacent entries, writes nothing.
void Writer::WriteNulls(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        out_.WriteByte(Byte(RecordType::ObjectNull));
    } else if (count < 256) {
        out_.WriteByte(Byte(RecordType::ObjectNullMultiple256));
        out_.WriteByte(static_cast<uint8_t>(count));
    } else {
        out_.WriteByte(Byte(RecordType::ObjectNullMultiple));
        out_.WriteInt32(count);
    }
}

// Only looks up and never announces, because it is called in the middle of a record, where a
// library record would corrupt the layout.
int32_t Writer::LibraryId(const std::string& name) {
    for (const auto& [library, id] : libraries_)
        if (library == name) return id;
    throw std::logic_error("record writer: library \"" + name + "\" used before it was announced");
}

void Writer::AnnounceLibraries(const ClassLayout& layout) {
    if (!layout.library.empty()) AnnounceLibrary(layout.library);
    for (const auto& type : layout.memberTypes)
        if (type.binary == BinaryType::Class) AnnounceLibrary(type.library);
}

// Writes at most one record per library name; repeated names return early.
void Writer::AnnounceLibrary(const std::string& name) {
    for (const auto& entry : libraries_)
        if (entry.first == name) return;
    int32_t id = nextId_++;
    libraries_.emplace_back(name, id);
    out_.WriteByte(Byte(RecordType::BinaryLibrary));
    out_.WriteInt32(id);
    out_.WriteString(name);
}

}  // namespace tarvolin::nrbf
