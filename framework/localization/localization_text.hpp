#pragma once
// Zorv::Localization::LocalizationText: one language's text table, as loaded from the packaged
// resources or a server.
//
//   std::shared_ptr<LocalizationText> table;
//   if (LocalizationText::TryParse(content, TextFormat::JsonSingleRoot, table, "English"))
//       label = table->Item("play_btn", "Play");
//
// Forms: JSON {"data": [{"key": "...", "text": "..."}, ...]} (other members ignored, a missing one
// leaves its field empty); XML <LocalizationText><data><String key="..." text="..."/>...</data>
// </LocalizationText>; CSV with a "Keys" column and one column per language member name (only the
// table reader accepts it; the text loader refuses that format). A lookup walks the entries in file
// order and takes the first equal key (case counts); an entry with an empty text gives the empty text.
// TryParse never throws and logs nothing; text that is not well-formed gives false.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/localization/languages.hpp"
#include "framework/localization/text_format.hpp"

namespace Zorv {
class LocalizationManager;
}

namespace Zorv::Localization {

struct LocalTextData {
    std::string key;
    std::string text;
};

class LocalizationText {
public:
    static constexpr const char* empty = "####";

    // The text for `key`; else `defVal` when not empty; else logs the missing key and gives "####".
    std::string Item(std::string_view key, std::string_view defVal = {}) const;

    static bool TryParse(std::string_view content, TextFormat format, std::shared_ptr<LocalizationText>& result,
                         std::string_view lang_key);

    Languages::Language loaded_lang() const { return loaded_lang_; }

    std::vector<LocalTextData> data;

private:
    friend class Zorv::LocalizationManager;
    Languages::Language loaded_lang_ = Languages::Language::None;
};

}  // namespace Zorv::Localization
