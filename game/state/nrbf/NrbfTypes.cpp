/*
 * Turns the numeric codes of records and value types into text for messages, gives the byte width
 * of fixed-size primitives, and compares and prints member types. The name and size functions take
 * a raw byte instead of an enum value, so a number can be passed before it is known to be a valid
 * code. Unknown numbers give a numbered name or a size of 0, not an error. Nothing here keeps
 * state between calls.
 */
#include "game/state/nrbf/NrbfTypes.h"

namespace tarvolin::nrbf {

// RecordType has uint8_t as its fixed underlying type, so casting any byte is well defined, and a
// byte without an enumerator matches no case. The switch has no default, which lets a compiler
// warn when a new enumerator gets no name here.
std::string RecordTypeName(uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::SerializedStreamHeader:
            return "SerializationHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    // std::to_string takes the byte as an integer, so 18 gives "record type 18" and not a
    // character.
    return "record type " + std::to_string(type);
}

std::string PrimitiveTypeName(uint8_t type) {
    switch (static_cast<PrimitiveType>(type)) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // The codes have gaps: 4 has no enumerator, so it ends up here as "primitive type 4".
    return "primitive type " + std::to_string(type);
}

// The writer relies on two properties of the result: 0 makes it refuse the type, and no size
// exceeds 8, the length of the buffer WritePrimitive fills. A wider primitive would need that
// buffer enlarged too.
int PrimitiveSize(uint8_t type) {
    switch (static_cast<PrimitiveType>(type)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Compares only the fields the binary kind uses, so leftovers in the others do not make two types
// differ. ClassLayout's defaulted comparison goes through this, and with it the writer's choice to
// reuse metadata.
bool MemberType::operator==(const MemberType& other) const {
    if (binary != other.binary) return false;
    switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return primitive == other.primitive;
        case BinaryType::SystemClass:
            return className == other.className;
        case BinaryType::Class:
            // The same class name in two libraries counts as two different types.
            return className == other.className && library == other.library;
        default:
            return true;
    }
}

std::string MemberType::Describe() const {
    // Computed ahead of the switch because two cases use it; the other kinds drop it.
    auto prim = PrimitiveTypeName(static_cast<uint8_t>(primitive));
    switch (binary) {
        case BinaryType::Primitive:
            return prim;
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "system class " + className;
        case BinaryType::Class:
            return "class " + className + " of library \"" + library + "\"";
        case BinaryType::ObjectArray:
            return "array of Object";
        case BinaryType::StringArray:
            return "array of String";
        case BinaryType::PrimitiveArray:
            return "array of " + prim;
    }
    // Reached only by a value outside the enumerators: 8 gives "binary type 8".
    return "binary type " + std::to_string(static_cast<int>(binary));
}

}  // namespace tarvolin::nrbf
