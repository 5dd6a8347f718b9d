#pragma once
// XmlElement: a small read-only XML tree for data files (text tables, records), parsed with
// pugixml so that no caller includes it.
//
//   std::optional<XmlElement> root = XmlElement::Parse(text);
//   if (root && root->name == "LocalizationText")
//       for (const XmlElement& entry : root->Child("data")->children) Use(entry.Attribute("key"));
//
// Only elements and their attributes are kept (text nodes, comments and processing instructions are
// dropped). A document type declaration is skipped and never expanded: its entities are not defined,
// so a reference to one stays in the text as written. The five predefined entities and numeric
// character references are decoded. Text that is not well-formed XML gives nullopt and no log line;
// `whyNot` receives the parser's reason.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // in document order
    std::vector<XmlElement> children;                             // child elements in order

    static std::optional<XmlElement> Parse(std::string_view text, std::string* whyNot = nullptr);

    // The first attribute of that name; nullopt when absent.
    std::optional<std::string> Attribute(std::string_view attributeName) const;
    // The first child element of that name; null when absent.
    const XmlElement* Child(std::string_view childName) const;
};

}  // namespace engine
