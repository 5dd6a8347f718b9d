#pragma once
// Zorv::EnumInfo<T>: the declared members of an enumeration with their names, for the helpers that
// parse, list or draw members (Utils::ToEnum, Utils::GetRandomEnum, Utils::Add). C++ has no
// reflection, so an enumeration that these helpers serve specialises EnumInfo next to its own
// declaration:
//
//   template <> struct Zorv::EnumInfo<Zorv::Scenes> {
//       static std::span<const Zorv::EnumMember<Zorv::Scenes>> Members();   // declared order
//   };
//
// Names are the members' own names as written in the enumeration.
#include <span>
#include <string_view>

namespace Zorv {

template <class T>
struct EnumMember {
    T value;
    std::string_view name;
};

template <class T>
struct EnumInfo;

// The member's name, or empty text when the value is no declared member.
template <class T>
std::string_view EnumName(T value) {
    for (const EnumMember<T>& member : EnumInfo<T>::Members())
        if (member.value == value) return member.name;
    return {};
}

}  // namespace Zorv
