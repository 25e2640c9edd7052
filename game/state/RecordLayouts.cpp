/*
 * Describes each stored class by its name, library, member names and member types.
 * RecordGraphBuilder attaches such layouts to the objects it makes and RecordGraphReader compares
 * the stream's layouts with them, so both sides follow one description. Each layout is a
 * function-local static, built on first use and then kept at one address, which lets others hold a
 * pointer to it. The functions ending in Type say how a class is declared as a member or element;
 * the others describe the class itself.
 */
#include "game/state/RecordLayouts.h"

#include <string>

namespace tarvolin {

using nrbf::ClassLayout;
using nrbf::MemberType;
using nrbf::PrimitiveType;

namespace {

std::string Lib() { return std::string(RecordLayouts::kLibrary); }

// A generic list's class name spells out its element type with that type's library.
std::string ListName(std::string_view element, std::string_view library) {
    // List`1 means a generic type with one type argument, and the doubled brackets enclose that
    // argument's qualified name: element "BigInteger" with library "L" ends in [[BigInteger, L]].
    return "System.Collections.Generic.List`1[[" + std::string(element) + ", " +
           std::string(library) + "]]";
}

// The member order is the one RecordGraphBuilder::List fills in: items array, count, count again.
// The library is empty because the format records system classes without one, and CheckLayout
// compares this field as well.
ClassLayout List(std::string_view element, std::string_view library, MemberType items) {
    return {ListName(element, library),
            "",
            {"_items", "_size", "_version"},
            {std::move(items), MemberType::Primitive(PrimitiveType::Int32),
             MemberType::Primitive(PrimitiveType::Int32)}};
}

}  // namespace

MemberType RecordLayouts::BigIntegerType() { return MemberType::Class("BigInteger", Lib()); }
// The name is taken from the layout, so a member's declared type and the list class cannot drift
// apart.
MemberType RecordLayouts::Int32ListType() { return MemberType::SystemClass(Int32List().name); }
MemberType RecordLayouts::BigIntegerListType() {
    return MemberType::SystemClass(BigIntegerList().name);
}
MemberType RecordLayouts::StringListType() { return MemberType::SystemClass(StringList().name); }

// Names and types are two parallel lists of 27 entries: the fourth name, heroBulletLevel, goes
// with the fourth type, Int32. A new field has to go at the same place in both, and the members
// given to RecordGraphBuilder::Finish need the same order. CheckLayout compares the whole list of
// names, so a stream with a field more or less, or in another order, is refused.
const ClassLayout& RecordLayouts::UserData() {
    // The calls in here build the list layouts first if needed. None of them leads back to
    // UserData(), which matters because entering a static's initialization again is undefined
    // behaviour.
    static const ClassLayout layout = [] {
        const auto i32 = MemberType::Primitive(PrimitiveType::Int32);
        const auto big = BigIntegerType();
        const auto ints = Int32ListType();
        return ClassLayout{"DataManager+UserData",
                           Lib(),
                           {"_lastLoginDate",
                            "steel",
                            "items",
                            "heroBulletLevel",
                            "heroEquippedBulletCostume",
                            "heroBulletInventory",
                            "heroCostumeLevel",
                            "heroEquippedCostume",
                            "heroCostumeInventory",
                            "heroWeaponLevel",
                            "heroEquippedWeaponCostume",
                            "heroWeaponInventory",
                            "weaponLevels",
                            "steelSheetLevel",
                            "steelSheetEquippedCostume",
                            "lastWeaponLevel",
                            "lastWeaponEquippedCostume",
                            "lastWeaponInventory",
                            "lastWeaponTouchCount",
                            "touchCount",
                            "itemUseCount",
                            "steelMaxCount",
                            "playTime",
                            "achievementsStep",
                            "achievementsPoint",
                            "rateComplete",
                            "shareComplete"},
                           {MemberType::Primitive(PrimitiveType::DateTime),
                            big,
                            BigIntegerListType(),
                            i32,
                            i32,
                            ints,
                            i32,
                            i32,
                            ints,
                            i32,
                            i32,
                            ints,
                            ints,
                            i32,
                            i32,
                            i32,
                            i32,
                            ints,
                            i32,
                            big,
                            big,
                            big,
                            MemberType::Primitive(PrimitiveType::UInt64),
                            ints,
                            ints,
                            MemberType::Primitive(PrimitiveType::Boolean),
                            MemberType::Primitive(PrimitiveType::Boolean)}};
    }();
    return layout;
}

// The String type does not rule out null, so an absent _lastVersion needs no type of its own.
const ClassLayout& RecordLayouts::VersionData() {
    static const ClassLayout layout{
        "DataManager+VersionData",
        Lib(),
        {"_version", "updateVersions", "_lastVersionSet", "_lastVersion"},
        {MemberType::String(), StringListType(), MemberType::Primitive(PrimitiveType::Boolean),
         MemberType::String()}};
    return layout;
}

const ClassLayout& RecordLayouts::TutorialData() {
    static const ClassLayout layout{"DataManager+TutorialData",
                                    Lib(),
                                    {"_currentTutoNum"},
                                    {MemberType::Primitive(PrimitiveType::Int32)}};
    return layout;
}

const ClassLayout& RecordLayouts::BigInteger() {
    static const ClassLayout layout{
        "BigInteger", Lib(), {"m_digits"}, {MemberType::Class("DigitsArray", Lib())}};
    return layout;
}

// RecordGraphBuilder::BigInteger and RecordGraphReader::BigInteger use these members by position,
// m_data at 0 and m_dataUsed at 1, so a new order here has to be followed in both.
const ClassLayout& RecordLayouts::DigitsArray() {
    static const ClassLayout layout{"DigitsArray",
                                    Lib(),
                                    {"m_data", "m_dataUsed"},
                                    {MemberType::PrimitiveArray(PrimitiveType::UInt32),
                                     MemberType::Primitive(PrimitiveType::Int32)}};
    return layout;
}

const ClassLayout& RecordLayouts::Int32List() {
    static const ClassLayout layout =
        List("System.Int32", kCoreLibrary, MemberType::PrimitiveArray(PrimitiveType::Int32));
    return layout;
}

// The declared type ends in [] here, while the array object gives its element type as plain
// BigInteger; the reader checks both.
const ClassLayout& RecordLayouts::BigIntegerList() {
    // A typed array of one of our classes is written as that class's array type.
    static const ClassLayout layout =
        List("BigInteger", kLibrary, MemberType::Class("BigInteger[]", Lib()));
    return layout;
}

// The elements are string objects of their own, referred to by the array.
const ClassLayout& RecordLayouts::StringList() {
    static const ClassLayout layout =
        List("System.String", kCoreLibrary, MemberType::StringArray());
    return layout;
}

}  // namespace tarvolin
