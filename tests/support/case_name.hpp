// Readable names for parameterised test cases, built from the case's own text.
#pragma once

#include <string>
#include <string_view>

namespace testnames {

// `text` with every character outside [A-Za-z0-9] turned into '_', "Empty" for no text at all:
// a valid parameter name that still reads like the input ("zh_CN.UTF-8" -> "zh_CN_UTF_8").
inline std::string Sanitised(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    name.reserve(text.size());
    for (char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        name += keep ? c : '_';
    }
    return name;
}

// A text that may be missing: "Unset" for a null pointer.
inline std::string Sanitised(const char* text) { return text ? Sanitised(std::string_view(text)) : "Unset"; }

}  // namespace testnames
