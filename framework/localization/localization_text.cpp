/*
 * Turns JSON, XML or CSV content into a list of key and text pairs and looks texts up in it.
 * TryParse picks the parser by format and lets it fill a private table, which reaches the caller
 * only when the parser reports success. CSV texts are picked by column, so lang_key matters only
 * for that format.
 */
#include "framework/localization/localization_text.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/xml_document.hpp"
#include "framework/localization/csv_reader.hpp"

namespace Zorv::Localization {

namespace {

using json = nlohmann::json;

// A member that is missing or not a string gives an empty string, so an entry with key "play" and
// the number 5 as text is kept as "play" with empty text.
std::string StringMember(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

bool ParseJson(std::string_view content, LocalizationText& table) {
    // The false turns exceptions off, so malformed input yields a discarded value instead of a
    // throw.
    json root = json::parse(content, nullptr, false);
    if (root.is_discarded()) return false;
    if (!root.is_object()) return false;
    auto data = root.find("data");
    // An object without a data array still counts as parsed and gives an empty table.
    if (data == root.end() || !data->is_array()) return true;
    for (const json& entry : *data) {
        if (!entry.is_object()) {
            // An element that is not an object becomes an empty pair, so the table keeps one entry
            // per array element.
            table.data.push_back({});
            continue;
        }
        table.data.push_back({StringMember(entry, "key"), StringMember(entry, "text")});
    }
    return true;
}

bool ParseXml(std::string_view content, LocalizationText& table) {
    std::optional<engine::XmlElement> root = engine::XmlElement::Parse(content);
    if (!root || root->name != "LocalizationText") return false;
    if (const engine::XmlElement* data = root->Child("data")) {
        for (const engine::XmlElement& entry : data->children) {
            if (entry.name != "String") continue;
            table.data.push_back({entry.Attribute("key").value_or(""), entry.Attribute("text").value_or("")});
        }
    }
    return true;
}

std::string Trimmed(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    // For "  Play " first is 2 and the last non-space index is 5, so 5 - 2 + 1 = 4 characters are
    // kept.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

bool ParseCsv(std::string_view content, std::string_view lang_key, LocalizationText& table) {
    std::vector<CSVReader::Row> rows = CSVReader::Read(content);
    if (rows.empty() || rows.front().find(lang_key) == rows.front().end()) return false;
    for (const CSVReader::Row& row : rows) {
        auto key = row.find("Keys");
        auto text = row.find(lang_key);
        // One row without the Keys or language column fails the whole file; rows already added are
        // dropped together with TryParse's table.
        if (key == row.end() || text == row.end()) return false;
        table.data.push_back({Trimmed(CSVReader::AsText(key->second)), Trimmed(CSVReader::AsText(text->second))});
    }
    return true;
}

}  // namespace

std::string LocalizationText::Item(std::string_view key, std::string_view defVal) const {
    // The first entry wins when a key is repeated, and its text is returned even if empty; the
    // default serves only an absent key.
    for (const LocalTextData& entry : data)
        if (entry.key == key) return entry.text;
    if (!defVal.empty()) return std::string(defVal);
    engine::Log::Error("LocalizationManager: Text with key '" + std::string(key) + "'  does not exist .");
    return empty;
}

bool LocalizationText::TryParse(std::string_view content, TextFormat format, std::shared_ptr<LocalizationText>& result,
                                std::string_view lang_key) {
    // Cleared first so that a failed parse leaves null, not a table from an earlier call.
    result.reset();
    auto table = std::make_shared<LocalizationText>();
    bool parsed = false;
    switch (format) {
        case TextFormat::JsonSingleRoot:
        case TextFormat::JsonSeveralRoot:
            parsed = ParseJson(content, *table);
            break;
        case TextFormat::XmlSingleRoot:
        case TextFormat::XmlSeveralRoot:
            parsed = ParseXml(content, *table);
            break;
        case TextFormat::Obsolete:
            parsed = ParseCsv(content, lang_key, *table);
            break;
        default:
            parsed = false;
            break;
    }
    if (parsed) result = std::move(table);
    return parsed;
}

}  // namespace Zorv::Localization
