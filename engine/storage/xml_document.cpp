/*
 * Turns UTF-8 XML text into a tree of plain values and looks names up in it. Parse lets pugixml
 * build its own document, and Convert then copies the elements and attributes into owned strings,
 * so the result outlives that document. The lookups scan in document order, which is why the first
 * of several equal names wins.
 */
#include "engine/storage/xml_document.hpp"

#include <pugixml.hpp>

namespace engine {

namespace {

XmlElement Convert(const pugi::xml_node& node) {
    XmlElement element;
    element.name = node.name();
    for (const pugi::xml_attribute& attribute : node.attributes())
        element.attributes.emplace_back(attribute.name(), attribute.value());
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element) element.children.push_back(Convert(child));
    return element;
}

}  // namespace

std::optional<XmlElement> XmlElement::Parse(std::string_view text, std::string* whyNot) {
    pugi::xml_document document;
    // Default parsing without pugi::parse_doctype: the declaration is skipped and nothing in it is
    // ever expanded.
    pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        if (whyNot) *whyNot = result.description();
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    if (!root) {
        if (whyNot) *whyNot = "no root element";
        return std::nullopt;
    }
    return Convert(root);
}

std::optional<std::string> XmlElement::Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes)
        if (key == attributeName) return value;
    return std::nullopt;
}

// The pointer leads into this element's `children`, so it holds only while the element lives and
// that vector stays unchanged.
const XmlElement* XmlElement::Child(std::string_view childName) const {
    for (const XmlElement& child : children)
        if (child.name == childName) return &child;
    return nullptr;
}

}  // namespace engine
