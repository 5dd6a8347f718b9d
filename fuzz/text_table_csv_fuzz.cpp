// Text tables in CSV ("Keys" and one column per language), and the CSV reader beneath: no crash;
// a row names only header columns; every cell's text form reads back as the same value.
#include <algorithm>
#include <set>

#include "framework/localization/csv_reader.hpp"
#include "fuzz/text_table_checks.hpp"

namespace {

using Zorv::Localization::CSVReader;

std::string Trimmed(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

double Number(const CSVReader::Value& value) {
    if (const auto* whole = std::get_if<std::int32_t>(&value)) return *whole;
    return std::get<float>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Bytes(data, size);
    const std::vector<CSVReader::Row> rows = CSVReader::Read(text);
    const std::vector<CSVReader::Row> header = CSVReader::Read(std::string(text.substr(0, text.find_first_of("\r\n"))) +
                                                                "\nx" + std::string(std::count(text.begin(), text.end(), ','), ','));
    std::set<std::string, std::less<>> columns;
    if (!header.empty()) {
        for (const auto& [name, value] : header.front()) columns.insert(name);
    }
    for (const CSVReader::Row& row : rows) {
        for (const auto& [name, value] : row) {
            FUZZ_REQUIRE(columns.count(name) == 1, "a row names only header columns");
            // A cell written back as its text form reads as the same value.
            const std::string written = CSVReader::AsText(value);
            if (written.find_first_of(",\"\\\r\n") != std::string::npos) continue;
            const auto again = CSVReader::Read("Keys,V\nk," + written);
            FUZZ_REQUIRE(again.size() == 1 && again[0].count("V") == 1, "a written cell reads back");
            const CSVReader::Value& back = again[0].at("V");
            if (std::holds_alternative<std::string>(value)) {
                FUZZ_REQUIRE(back == value, "a text cell written back reads as the same text");
            } else {
                // 1e3 comes back as the whole number 1000, -0 as 0: the same number either way.
                FUZZ_REQUIRE(!std::holds_alternative<std::string>(back) && Number(back) == Number(value),
                             "a number written back reads as the same number");
            }
        }
    }

    std::optional<fuzz::TextEntries> expected;
    if (!rows.empty() && rows.front().count("English")) {
        expected.emplace();
        for (const CSVReader::Row& row : rows) {
            auto key = row.find("Keys");
            auto english = row.find("English");
            if (key == row.end() || english == row.end()) {
                expected.reset();
                break;
            }
            expected->push_back({Trimmed(CSVReader::AsText(key->second)), Trimmed(CSVReader::AsText(english->second))});
        }
    }
    fuzz::RequireTable(text, Zorv::TextFormat::Obsolete, expected);
    return 0;
}
