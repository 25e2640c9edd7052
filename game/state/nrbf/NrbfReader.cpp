/*
 * Decodes a serialized byte stream into a Graph in two phases. First the header and the records
 * are read in order, and each object, including those nested inline in members or array elements,
 * is appended to the graph and filed under its stream id; references keep those ids meanwhile.
 * After the end record, ids are turned into object indexes, the root is located and the whole
 * graph is checked for cycles. Class layouts are filed as they are met, so later records can reuse
 * them by id. A failed check throws NrbfError, so no partial graph is returned.
 */
#include "game/state/nrbf/NrbfReader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvolin::nrbf {

namespace {

// The fewest bytes one member name, one array element record, one null run can take.
constexpr std::size_t kMinRecordBytes = 1;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Keeps the nesting depth of inline records bounded, so a hostile stream cannot exhaust the
// stack with records nested inside members.
class DepthGuard {
public:
    DepthGuard(int& depth, const ByteReader& in) : depth_(depth) {
        // The count is raised before the test, so kMaxDepth nested guards are accepted and the
        // next one throws.
        if (++depth_ > Reader::kMaxDepth) {
            in.Fail("objects nested more than " + std::to_string(Reader::kMaxDepth) + " deep");
        }
    }
    ~DepthGuard() { --depth_; }
    // A copy would lower the shared counter a second time when destroyed.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

// Small positive ids are looked up in a vector indexed by id, the others in a map. Both give -1
// for an unknown id, as gaps in the vector are filled with -1.
int32_t Reader::IdTable::Find(int32_t id) const {
    if (id > 0 && id < kDense) {
        return static_cast<std::size_t>(id) < dense_.size() ? dense_[id] : -1;
    }
    auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : it->second;
}

void Reader::IdTable::Add(int32_t id, int32_t index) {
    if (id > 0 && id < kDense) {
        if (static_cast<std::size_t>(id) >= dense_.size()) {
            // At least doubles, so ids that arrive in sequence do not resize the vector each time.
            // A first id of 5 makes 128 slots; id 128 then makes max(129, 256, 128) = 256.
            dense_.resize(
                std::max<std::size_t>({static_cast<std::size_t>(id) + 1, dense_.size() * 2, 128}),
                -1);
        }
        dense_[id] = index;
    } else {
        // emplace keeps an existing entry, while the dense branch overwrites it. The difference
        // does not show, because callers reject a repeated id before adding it.
        sparse_.emplace(id, index);
    }
}

Graph Reader::Read(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    // Room for the objects a stream of this size usually holds, so they are never moved.
    reader.graph_.objects.reserve(std::clamp<std::size_t>(bytes.size() / 64, 16, 1024));
    reader.ReadStream();
    return std::move(reader.graph_);
}

void Reader::ReadStream() {
    uint8_t first = in_.U8("the stream header");
    if (first != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
        in_.Fail("the stream does not start with a serialization header but with " +
                 RecordTypeName(first));
    }
    rootId_ = in_.I32("the header's root id");
    // Read only to move past it; the value is not used.
    in_.I32("the header's header id");
    int32_t major = in_.I32("the header's major version");
    int32_t minor = in_.I32("the header's minor version");
    if (major != 1 || minor != 0) {
        in_.Fail("format version " + std::to_string(major) + "." + std::to_string(minor) +
                 " is not 1.0");
    }
    // The returned index is dropped, as reading a record already files its object. Running out of
    // bytes before MessageEnd fails in the read of the next type byte.
    for (;;) {
        uint8_t type = NextRecordType("a top-level record");
        if (type == static_cast<uint8_t>(RecordType::MessageEnd)) break;
        ReadObjectRecord(type);
    }
    // Must come before the root lookup's follow-up checks: CheckForCycles uses each reference as
    // an index into the objects, which holds only once stream ids have been replaced.
    Resolve();
    // Looked up after all records are read, so the root may stand anywhere in the stream.
    int32_t root = objectIndex_.Find(rootId_);
    if (root < 0) {
        throw NrbfError("the root object " + std::to_string(rootId_) + " is not in the stream");
    }
    graph_.root = root;
    if (graph_.objects[graph_.root].kind != Object::Kind::Class) {
        throw NrbfError("the root object " + std::to_string(rootId_) + " is not a class object");
    }
    CheckForCycles();
}

// Reads a record type byte, consuming any BinaryLibrary records in front of it: the platform
// announces a library right before the first record that needs it, wherever that is.
uint8_t Reader::NextRecordType(std::string_view what) {
    for (;;) {
        uint8_t type = in_.U8(what);
        if (type != static_cast<uint8_t>(RecordType::BinaryLibrary)) return type;
        ReadLibrary();
    }
}

int32_t Reader::ReadObjectRecord(uint8_t type) {
    // One level is counted for each record being read. Inline objects come back here through
    // ReadMembers or ReadElements, so the guard bounds that recursion.
    DepthGuard guard(depth_, in_);
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
            return ReadClassWithId();
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(type);
        case RecordType::BinaryObjectString:
            return ReadString();
        case RecordType::ArraySinglePrimitive:
            return ReadPrimitiveArray();
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::BinaryArray:
            return ReadObjectArray(type);
        case RecordType::SerializedStreamHeader:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
        case RecordType::MessageEnd:
        case RecordType::BinaryLibrary:
            in_.Fail(RecordTypeName(type) + " is not an object record and cannot stand here");
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            in_.Fail(RecordTypeName(type) + " records are not used by the game's records");
    }
    // Reached only by a byte that matches no case above, since each of them returns or throws.
    in_.Fail("unknown record type " + std::to_string(type));
}

void Reader::ReadLibrary() {
    int32_t id = in_.I32("a BinaryLibrary's id");
    std::string name = in_.String("a BinaryLibrary's name");
    // The id table stores positions in libraryNames_, so the name is appended right after its
    // position is filed.
    if (libraries_.contains(id))
        in_.Fail("library id " + std::to_string(id) + " is announced twice");
    libraries_.Add(id, static_cast<int32_t>(libraryNames_.size()));
    libraryNames_.push_back(std::move(name));
}

const std::string& Reader::LibraryName(int32_t id) {
    int32_t index = libraries_.Find(id);
    if (index >= 0) return libraryNames_[index];
    in_.Fail("library id " + std::to_string(id) + " is used before any BinaryLibrary announces it");
}

// Only validates the id; Register files it later. Zero and negative ids are refused.
int32_t Reader::ReadObjectId(std::string_view what) {
    int32_t id = in_.I32(what);
    if (id <= 0) in_.Fail(std::string(what) + " " + std::to_string(id) + " is not a positive id");
    if (objectIndex_.contains(id)) in_.Fail("object id " + std::to_string(id) + " appears twice");
    return id;
}

int32_t Reader::ReadLength(std::string_view what, std::size_t minBytesEach) {
    int32_t length = in_.I32(what);
    if (length < 0) in_.Fail(std::string(what) + " " + std::to_string(length) + " is negative");
    // Refuses an impossible count before the caller reserves memory for it: 1,000,000 names with
    // 200 bytes left fail here. Array readers pass 0, because a short null run can stand for many
    // elements, and a primitive array's element size is read only after its length. The product is
    // taken in 64 bits so it cannot wrap.
    if (minBytesEach > 0 && static_cast<uint64_t>(length) * minBytesEach > in_.remaining()) {
        in_.Fail(std::string(what) + " " + std::to_string(length) + " needs more than the " +
                 std::to_string(in_.remaining()) + " bytes left");
    }
    return length;
}

// Makes the object in place in the graph, so it is never moved, and records its id before any
// nested record is read: a nested record that repeats the id is then a duplicate.
int32_t Reader::Register(Object::Kind kind, int32_t id) {
    if (graph_.objects.size() >= kMaxObjects) {
        in_.Fail("the stream holds more than " + std::to_string(kMaxObjects) + " objects");
    }
    auto index = static_cast<int32_t>(graph_.objects.size());
    // This reference is good only inside the function. Callers get an index instead, because a
    // nested Register may grow the vector and move its elements.
    Object& object = graph_.objects.emplace_back();
    object.kind = kind;
    object.id = id;
    objectIndex_.Add(id, index);
    return index;
}

int32_t Reader::ReadClass(uint8_t type) {
    int32_t id = 0;
    auto layout = std::make_unique<ClassLayout>(ReadClassInfo(id));
    ReadMemberTypes(*layout);
    if (type == static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes)) {
        layout->library = LibraryName(in_.I32("a class's library id"));
    }
    // The pointer stays valid after the move and when the layouts vector grows, as the layout
    // itself stays where it was allocated.
    const ClassLayout* shape = layout.get();
    // Filed before the members are read, so an object nested in this one can already name this
    // class in a ClassWithId record.
    metadata_.Add(id, static_cast<int32_t>(graph_.layouts.size()));
    graph_.layouts.push_back(std::move(layout));
    int32_t index = Register(Object::Kind::Class, id);
    graph_.objects[index].layout = shape;
    // Collected in a local and stored through the index afterwards, since nested records append to
    // the objects vector meanwhile.
    auto members = ReadMembers(*shape);
    graph_.objects[index].members = std::move(members);
    return index;
}

int32_t Reader::ReadClassWithId() {
    int32_t id = ReadObjectId("a ClassWithId's object id");
    int32_t metadataId = in_.I32("a ClassWithId's metadata id");
    // Only class records already read are found, so a metadata id cannot point forward as an
    // object reference can.
    int32_t known = metadata_.Find(metadataId);
    if (known < 0) {
        in_.Fail("ClassWithId " + std::to_string(id) + " refers to metadata " +
                 std::to_string(metadataId) + ", which no earlier class record defines");
    }
    const ClassLayout* shape = graph_.layouts[known].get();
    int32_t index = Register(Object::Kind::Class, id);
    graph_.objects[index].layout = shape;
    auto members = ReadMembers(*shape);
    graph_.objects[index].members = std::move(members);
    return index;
}

// The values stand in the stream in layout order without their names, so the layout alone tells
// how each is to be read. A wrong type would shift everything after it.
std::vector<Value> Reader::ReadMembers(const ClassLayout& layout) {
    std::vector<Value> members;
    members.reserve(layout.memberTypes.size());
    for (std::size_t i = 0; i < layout.memberTypes.size(); ++i) {
        // The member's name is added to the message only when it fails, as building it for
        // every member would cost more than reading the record.
        try {
            members.push_back(ReadValue(layout.memberTypes[i], "a member value"));
        } catch (const NrbfError& e) {
            // Each enclosing object adds its own suffix as the error passes through, so the
            // message lists the innermost member first and the outermost last.
            throw NrbfError(std::string(e.what()) + " [member " + Quote(layout.memberNames[i]) +
                            " of " + Quote(layout.name) + "]");
        }
    }
    return members;
}

ClassLayout Reader::ReadClassInfo(int32_t& id) {
    ClassLayout layout;
    id = ReadObjectId("a class's object id");
    layout.name = in_.String("a class name");
    // Starts after the name is read, so a failure in the count or a member name can say which
    // class it belongs to.
    try {
        int32_t count = ReadLength("a class's member count", kMinRecordBytes);
        layout.memberNames.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            layout.memberNames.push_back(in_.String("a member name"));
    } catch (const NrbfError& e) {
        throw NrbfError(std::string(e.what()) + " [class " + Quote(layout.name) + "]");
    }
    return layout;
}

void Reader::ReadMemberTypes(ClassLayout& layout) {
    std::size_t count = layout.memberNames.size();
    // The stream holds the type bytes of all members as one block, followed by the extra details
    // of those that need them, in the same order. The block is therefore taken whole before the
    // loop reads any details.
    auto kinds = in_.Bytes(count, "a class's member types");
    layout.memberTypes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (kinds[i] > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            in_.Fail("member " + Quote(layout.memberNames[i]) + " of " + Quote(layout.name) +
                     " has unknown binary type " + std::to_string(kinds[i]));
        }
        layout.memberTypes.push_back(ReadAdditionalInfo(static_cast<BinaryType>(kinds[i]), true));
    }
}

// Reads what follows a type byte: one byte for a primitive or primitive array, a name for a system
// class, a name and library id for another class. The remaining types carry nothing, so reading
// more would lose the position.
MemberType Reader::ReadAdditionalInfo(BinaryType binary, bool withLibrary) {
    MemberType type;
    type.binary = binary;
    switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = ReadPrimitiveType("a member's primitive type");
            break;
        case BinaryType::SystemClass:
            type.className = in_.String("a system class name");
            break;
        case BinaryType::Class:
            type.className = in_.String("a class name");
            if (withLibrary) type.library = LibraryName(in_.I32("a class's library id"));
            break;
        default:
            break;
    }
    return type;
}

PrimitiveType Reader::ReadPrimitiveType(std::string_view what) {
    uint8_t type = in_.U8(what);
    // A size of 0 marks a type that cannot be read as a fixed number of bytes. Refusing it here
    // lets ReadPrimitive rely on a real size.
    if (PrimitiveSize(type) == 0) {
        std::string name = PrimitiveTypeName(type);
        in_.Fail(name.starts_with("primitive type")
                     ? "unknown " + name
                     : name + " values are not used by the game's records");
    }
    return static_cast<PrimitiveType>(type);
}

int32_t Reader::ReadString() {
    // The id is read as an argument, before the object is made, and the text after it, which
    // matches their order in the stream.
    int32_t index = Register(Object::Kind::String, ReadObjectId("a string's object id"));
    graph_.objects[index].text = in_.String("a string's text");
    return index;
}

int32_t Reader::ReadPrimitiveArray() {
    int32_t id = ReadObjectId("an array's object id");
    int32_t length = ReadLength("an array's length", 0);
    auto element = MemberType::PrimitiveArray(ReadPrimitiveType("an array's element type"));
    int size = PrimitiveSize(static_cast<uint8_t>(element.primitive));
    // Compared in 64 bits: 2,147,483,647 elements of 8 bytes would not fit a 32-bit product.
    if (static_cast<uint64_t>(length) * static_cast<uint64_t>(size) > in_.remaining()) {
        in_.Fail("an array of " + std::to_string(length) + " " + element.Describe().substr(9) +
                 " needs more than the " + std::to_string(in_.remaining()) + " bytes left");
    }
    auto bytes = in_.Bytes(static_cast<std::size_t>(length) * size, "an array's elements");
    int32_t index = Register(Object::Kind::PrimitiveArray, id);
    // Holding a reference is fine here, unlike in ReadClass: the elements contain no records, so
    // nothing is appended before the return.
    Object& object = graph_.objects[index];
    object.elementType = element;
    object.length = length;
    // Copied, because the graph is returned to the caller while the bytes are only a view of its
    // input.
    object.raw.assign(bytes.begin(), bytes.end());
    return index;
}

int32_t Reader::ReadObjectArray(uint8_t type) {
    int32_t id = ReadObjectId("an array's object id");
    int32_t length = 0;
    MemberType element;
    if (type == static_cast<uint8_t>(RecordType::BinaryArray)) {
        uint8_t shape = in_.U8("a BinaryArray's kind");
        int32_t rank = in_.I32("a BinaryArray's rank");
        // With kind 0 and rank 1 a single length follows, which is all the code below reads.
        if (shape != 0 || rank != 1) {
            in_.Fail("BinaryArray of kind " + std::to_string(shape) + " and rank " +
                     std::to_string(rank) + " is not used by the game's records");
        }
        length = ReadLength("an array's length", 0);
        uint8_t binary = in_.U8("a BinaryArray's element type");
        if (binary > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
            in_.Fail("BinaryArray element type " + std::to_string(binary) + " is unknown");
        }
        // Refused because ReadElements expects a record for each element, not bare values.
        if (binary == static_cast<uint8_t>(BinaryType::Primitive)) {
            in_.Fail("BinaryArray of primitive elements is not used by the game's records");
        }
        element = ReadAdditionalInfo(static_cast<BinaryType>(binary), true);
    } else {
        length = ReadLength("an array's length", 0);
        element.binary = type == static_cast<uint8_t>(RecordType::ArraySingleString)
                             ? BinaryType::String
                             : BinaryType::Object;
    }
    int32_t index = Register(Object::Kind::ObjectArray, id);
    graph_.objects[index].length = length;
    graph_.objects[index].elementType = std::move(element);
    // Elements may hold nested objects, so the array is found again by index once they are read.
    auto entries = ReadElements(length);
    graph_.objects[index].entries = std::move(entries);
    return index;
}

// Walks the positions but keeps only non-null elements. For length 5, a reference, a run of 3
// nulls and another reference give entries at 0 and 4. Nothing is reserved from the length, which
// the stream merely declares.
std::vector<ArrayEntry> Reader::ReadElements(int32_t length) {
    std::vector<ArrayEntry> entries;
    int32_t i = 0;
    while (i < length) {
        uint8_t type = NextRecordType("an array element");
        auto record = static_cast<RecordType>(type);
        if (record == RecordType::ObjectNullMultiple256 ||
            record == RecordType::ObjectNullMultiple) {
            int32_t count = record == RecordType::ObjectNullMultiple256
                                ? in_.U8("a null run's count")
                                : in_.I32("a null run's count");
            // Comparing with length - i avoids the overflow that i + count could have. Refusing
            // counts below 1 makes each run move the position forward.
            if (count < 1 || count > length - i) {
                in_.Fail("a run of " + std::to_string(count) + " nulls at element " +
                         std::to_string(i) + " does not fit an array of " + std::to_string(length));
            }
            i += count;
            continue;
        }
        Value value;
        if (record == RecordType::ObjectNull) {
            value = Value::Null();
        } else if (record == RecordType::MemberReference) {
            value = Value::Ref(in_.I32("a reference's id"));
        } else if (record == RecordType::MemberPrimitiveTyped) {
            PrimitiveType prim = ReadPrimitiveType("a typed primitive's type");
            value = ReadPrimitive(prim, "a typed primitive");
        } else {
            // Stores the nested object's stream id, not the index just returned, so that Resolve
            // can treat inline objects and references alike.
            value = Value::Ref(graph_.objects[ReadObjectRecord(type)].id);
        }
        if (!value.isNull()) entries.push_back({i, value});
        ++i;
    }
    return entries;
}

Value Reader::ReadValue(const MemberType& type, std::string_view what) {
    if (type.binary == BinaryType::Primitive) return ReadPrimitive(type.primitive, what);
    // Only a member declared as Object may hold a typed primitive; the other non-primitive types
    // want an object or null.
    return ReadRecordValue(type.binary == BinaryType::Object, what);
}

Value Reader::ReadRecordValue(bool allowPrimitive, std::string_view what) {
    uint8_t type = NextRecordType(what);
    switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull:
            return Value::Null();
        case RecordType::MemberReference:
            return Value::Ref(in_.I32("a reference's id"));
        case RecordType::MemberPrimitiveTyped:
            if (!allowPrimitive) {
                in_.Fail(std::string(what) +
                         " holds a typed primitive where its type wants an object");
            }
            // The type byte comes first and decides how many bytes the value takes.
            return ReadPrimitive(ReadPrimitiveType("a typed primitive's type"), what);
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
            in_.Fail(std::string(what) + " holds a null run, which only arrays may hold");
        default:
            // Also takes unknown type bytes, which ReadObjectRecord refuses.
            return Value::Ref(graph_.objects[ReadObjectRecord(type)].id);
    }
}

Value Reader::ReadPrimitive(PrimitiveType type, std::string_view what) {
    int size = PrimitiveSize(static_cast<uint8_t>(type));
    // The bits are zero-extended whatever the type: an Int32 of -1 is held as 4294967295, and
    // AsInt32 turns it back into -1.
    return Value::Of(type, in_.Fixed(static_cast<std::size_t>(size), what));
}

// References hold stream ids while reading, since they may point forward; here they become
// object indexes, and a reference to an id that never appeared is an error.
void Reader::Resolve() {
    // Must run exactly once, as ids and indexes share one field: a reference to id 7 stored at
    // index 2 becomes 2, and a second pass would look up id 2.
    for (auto& object : graph_.objects) {
        for (auto& value : object.members) ResolveValue(value);
        for (auto& entry : object.entries) ResolveValue(entry.value);
    }
}

void Reader::ResolveValue(Value& value) {
    if (value.kind != Value::Kind::Object) return;
    int32_t index = objectIndex_.Find(value.object);
    if (index < 0) {
        throw NrbfError("a reference to object " + std::to_string(value.object) +
                        ", which the stream does not contain");
    }
    value.object = index;
}

// The records are trees with shared leaves; an object that reaches itself is malformed, and
// anything walking it would never end.
void Reader::CheckForCycles() const {
    // New objects are unvisited, Open ones lie on the path being followed, and Done ones have had
    // all their edges followed.
    enum class Mark : uint8_t { New, Open, Done };
    std::vector<Mark> marks(graph_.objects.size(), Mark::New);
    // The i-th edge of an object: its members first, then its array entries.
    auto edge = [&](int32_t index, std::size_t i) -> const Value& {
        const Object& object = graph_.objects[index];
        return i < object.members.size() ? object.members[i]
                                         : object.entries[i - object.members.size()].value;
    };
    auto edgeCount = [&](int32_t index) {
        return graph_.objects[index].members.size() + graph_.objects[index].entries.size();
    };
    // An explicit stack of object and next edge replaces recursion, because chains made of
    // references are not bounded by the depth guard.
    std::vector<std::pair<int32_t, std::size_t>> stack;
    // Starts from each unvisited object, so cycles that the root does not reach are found too.
    for (std::size_t start = 0; start < graph_.objects.size(); ++start) {
        if (marks[start] != Mark::New) continue;
        marks[start] = Mark::Open;
        stack.emplace_back(static_cast<int32_t>(start), 0);
        while (!stack.empty()) {
            auto& [index, next] = stack.back();
            if (next == edgeCount(index)) {
                marks[index] = Mark::Done;
                stack.pop_back();
                continue;
            }
            // The edge number advances before a child is pushed, so the walk resumes at the
            // following edge. It also has to happen first because the push may invalidate the
            // references into the stack.
            const Value& value = edge(index, next++);
            if (value.kind != Value::Kind::Object) continue;
            // Meeting an Open object closes a loop: with A to B to A, A is still Open when B's
            // edge is followed. If A and B both point to C, C is Done at the second visit, so
            // sharing is accepted.
            if (marks[value.object] == Mark::Open) {
                throw NrbfError("object " + std::to_string(graph_.objects[value.object].id) +
                                " refers back to itself through its members (a cycle)");
            }
            if (marks[value.object] == Mark::New) {
                marks[value.object] = Mark::Open;
                stack.emplace_back(value.object, 0);
            }
        }
    }
}

}  // namespace tarvolin::nrbf
