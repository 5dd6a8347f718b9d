/*
 * Turns comma-separated text into rows of typed values keyed by column name, and turns such values
 * back into text. Read splits the text into lines first and each line into cells second, so a line
 * break inside quotes still ends the row. Convert then cleans each data cell and tries integer,
 * float and text in that order. The line views point into the caller's text, while the finished
 * rows own their strings.
 */
#include "framework/localization/csv_reader.hpp"

#include <charconv>
#include <cmath>

namespace Zorv::Localization {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            char other = c == '\r' ? '\n' : '\r';
            // Only a mixed pair counts as one break, so two LF in a row leave an empty line
            // between them.
            i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // The rest is added even when empty; a text ending in a line break thus yields one last empty
    // line, which Read skips.
    lines.push_back(text.substr(start));
    return lines;
}

// Cells split at commas followed by an even number of double quotes up to the end of the line.
std::vector<std::string> SplitCells(std::string_view line) {
    // Counts the quotes from each position to the line's end, with a spare zero slot so that i + 1
    // is valid at the last character. In k,"a,b",c the commas have 2, 1 and 0 quotes after them,
    // so the middle one stays in its cell.
    std::vector<int> quotesAfter(line.size() + 1, 0);
    for (std::size_t i = line.size(); i-- > 0;) quotesAfter[i] = quotesAfter[i + 1] + (line[i] == '"' ? 1 : 0);
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',' && quotesAfter[i + 1] % 2 == 0) {
            cells.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

std::string_view TrimSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes neither leading spaces nor a plus sign, so both are removed first. The number
// must fill the remaining text: "12abc" fails, and so does a value out of range for N.
template <class N>
bool ReadWhole(std::string_view text, N& out) {
    text = TrimSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

CSVReader::Value Convert(std::string cell) {
    // Quotes go before backslashes, so a quote behind a leading backslash survives. Quotes inside
    // the cell stay as they are.
    std::size_t first = cell.find_first_not_of('"');
    cell = first == std::string::npos ? std::string() : cell.substr(first);
    std::size_t last = cell.find_last_not_of('"');
    cell = last == std::string::npos ? std::string() : cell.substr(0, last + 1);
    std::string clean;
    clean.reserve(cell.size());
    for (char c : cell)
        if (c != '\\') clean.push_back(c);
    std::int32_t integer = 0;
    if (ReadWhole(clean, integer)) return integer;
    float number = 0.f;
    // from_chars also reads words such as "inf" and "nan"; the finite check keeps those as text.
    // 3000000000 does not fit the integer and becomes a float here.
    if (ReadWhole(clean, number) && std::isfinite(number)) return number;
    return clean;
}

}  // namespace

std::vector<CSVReader::Row> CSVReader::Read(std::string_view data) {
    std::vector<Row> rows;
    std::vector<std::string_view> lines = SplitLines(data);
    if (lines.size() < 2) return rows;
    // Header cells skip Convert, so a quoted column name keeps its quotes in the row's key.
    std::vector<std::string> header = SplitCells(lines[0]);
    for (std::size_t l = 1; l < lines.size(); ++l) {
        std::vector<std::string> cells = SplitCells(lines[l]);
        // The test sees the raw cell: a first cell written as "" still holds two quotes, so its
        // row is kept.
        if (cells.empty() || cells[0].empty()) continue;
        Row row;
        // A short line leaves its missing columns out of the row, and cells beyond the header are
        // dropped.
        for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c)
            row.insert_or_assign(header[c], Convert(std::move(cells[c])));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CSVReader::AsText(const Value& value) {
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&value)) return std::to_string(*integer);
    if (const float* number = std::get_if<float>(&value)) {
        char buffer[64];
        // Writes the fewest digits that read back as the same float, in exponent form where that
        // is shorter: 3000000000 comes out as 3e+09.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        return error == std::errc() ? std::string(buffer, end) : std::string();
    }
    return std::get<std::string>(value);
}

}  // namespace Zorv::Localization
