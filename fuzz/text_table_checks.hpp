#pragma once
// What every text-table target asks of LocalizationText::TryParse, whatever the format: it never
// throws, a refusal leaves no table, an accepted table holds the expected entries in file order,
// and each key looks up the first entry that has it, without a log line.
#include <memory>
#include <string_view>
#include <vector>

#include "framework/localization/localization_text.hpp"
#include "fuzz/fuzz_support.hpp"

namespace fuzz {

using TextEntries = std::vector<Zorv::Localization::LocalTextData>;

// `expected` is the entry list the text holds by the format's rules, or nullopt when it is refused.
inline void RequireTable(std::string_view content, Zorv::TextFormat format, const std::optional<TextEntries>& expected) {
    std::shared_ptr<Zorv::Localization::LocalizationText> table;
    const bool parsed = Zorv::Localization::LocalizationText::TryParse(content, format, table, "English");
    FUZZ_REQUIRE(parsed == static_cast<bool>(table), "a table is given exactly when the text is accepted");
    FUZZ_REQUIRE(parsed == expected.has_value(), "the text is accepted exactly when it is well-formed");
    if (!parsed) return;
    FUZZ_REQUIRE(table->data.size() == expected->size(), "every entry is read");
    for (std::size_t i = 0; i < expected->size(); ++i) {
        const auto& want = (*expected)[i];
        FUZZ_REQUIRE(table->data[i].key == want.key && table->data[i].text == want.text, "entries read as written");
    }
    for (const auto& entry : table->data) {
        std::string first;
        for (const auto& other : table->data) {
            if (other.key == entry.key) {
                first = other.text;
                break;
            }
        }
        FUZZ_REQUIRE(table->Item(entry.key, "\x01") == first, "a key looks up its first entry");
    }
}

}  // namespace fuzz
