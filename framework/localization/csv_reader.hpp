#pragma once
// Zorv::Localization::CSVReader: reads a comma-separated table whose first line names the columns.
//
//   for (const CSVReader::Row& row : CSVReader::Read(text)) Use(CSVReader::AsText(row.at("Keys")));
//
// Lines end at CR LF, LF CR, LF or CR. A comma splits cells unless it stands between double quotes
// (an odd number of quotes follows it up to the end of the line). A data line with no cells or an
// empty first cell is skipped. Each cell loses the double quotes at its start and end and every
// backslash; a cell that reads as a 32-bit integer becomes one, else one that reads as a number
// becomes a float, else it stays text. Fewer than two lines give no rows. A repeated column name
// keeps the later cell.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zorv::Localization {

class CSVReader {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Row = std::map<std::string, Value, std::less<>>;

    static std::vector<Row> Read(std::string_view data);
    // The value's text form: integers and numbers in their shortest decimal form (007 gives "7",
    // 2.50 gives "2.5").
    static std::string AsText(const Value& value);
};

}  // namespace Zorv::Localization
