#pragma once
// Zorv::TextFormat: how the project's text tables are written (the settings' locale_text_format).
// none: no text table is used. 1 and 4 are JSON, 2 and 5 XML (the "several root" forms read
// exactly like the single-root ones), Obsolete is CSV, which the text loader refuses.
#include <cstdint>
#include <span>

#include "framework/base/enum_info.hpp"

namespace Zorv {

enum class TextFormat : std::uint8_t {
    none = 0,
    JsonSingleRoot = 1,
    XmlSingleRoot = 2,
    Obsolete = 3,
    JsonSeveralRoot = 4,
    XmlSeveralRoot = 5,
};

template <>
struct EnumInfo<TextFormat> {
    static std::span<const EnumMember<TextFormat>> Members() {
        static constexpr EnumMember<TextFormat> members[] = {
            {TextFormat::none, "none"},
            {TextFormat::JsonSingleRoot, "JsonSingleRoot"},
            {TextFormat::XmlSingleRoot, "XmlSingleRoot"},
            {TextFormat::Obsolete, "Obsolete"},
            {TextFormat::JsonSeveralRoot, "JsonSeveralRoot"},
            {TextFormat::XmlSeveralRoot, "XmlSeveralRoot"},
        };
        return members;
    }
};

}  // namespace Zorv
