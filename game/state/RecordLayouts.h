#pragma once

#include <string_view>

#include "game/state/nrbf/NrbfTypes.h"

namespace tarvolin {

// The class layouts of the stored records. The record classes live in the game's own library;
// the list and string classes belong to the platform's core library and carry none.
class RecordLayouts {
public:
    static constexpr std::string_view kLibrary =
        "Tarvolin, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view kCoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    static const nrbf::ClassLayout& UserData();
    static const nrbf::ClassLayout& VersionData();
    static const nrbf::ClassLayout& TutorialData();
    static const nrbf::ClassLayout& BigInteger();
    static const nrbf::ClassLayout& DigitsArray();
    static const nrbf::ClassLayout& Int32List();
    static const nrbf::ClassLayout& BigIntegerList();
    static const nrbf::ClassLayout& StringList();

    // Member types naming the classes above.
    static nrbf::MemberType BigIntegerType();
    static nrbf::MemberType Int32ListType();
    static nrbf::MemberType BigIntegerListType();
    static nrbf::MemberType StringListType();
};

}  // namespace tarvolin
