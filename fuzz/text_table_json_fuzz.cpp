// Text tables in JSON ({"data": [{"key", "text"}...]}), packaged or from a server.
#include <nlohmann/json.hpp>

#include "fuzz/text_table_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Bytes(data, size);
    // With exceptions turned off, malformed input comes back as a discarded value, and the table
    // is then expected to be refused.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    std::optional<fuzz::TextEntries> expected;
    if (!root.is_discarded() && root.is_object()) {
        // An object is accepted even without a "data" array and then gives an empty table; other
        // roots leave `expected` unset.
        expected.emplace();
        auto list = root.find("data");
        if (list != root.end() && list->is_array()) {
            for (const auto& entry : *list) {
                // A missing or non-string member reads as empty text, so [{"key": "a"}, 5] gives
                // ("a", "") and then ("", "").
                auto member = [&](const char* name) {
                    auto it = entry.is_object() ? entry.find(name) : entry.end();
                    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
                };
                expected->push_back({member("key"), member("text")});
            }
        }
    }
    fuzz::RequireTable(text, Zorv::TextFormat::JsonSingleRoot, expected);
    fuzz::RequireTable(text, Zorv::TextFormat::JsonSeveralRoot, expected);
    return 0;
}
