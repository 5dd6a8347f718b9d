// Text tables in XML (<LocalizationText><data><String key text/>...), and the XML reader beneath:
// no crash, no entity expansion, a refusal names its reason.
#include "engine/storage/xml_document.hpp"
#include "fuzz/text_table_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Bytes(data, size);
    std::string whyNot;
    const std::optional<engine::XmlElement> root = engine::XmlElement::Parse(text, &whyNot);
    FUZZ_REQUIRE(root || !whyNot.empty(), "refused XML names its reason");
    std::optional<fuzz::TextEntries> expected;
    if (root && root->name == "LocalizationText") {
        expected.emplace();
        if (const engine::XmlElement* list = root->Child("data")) {
            for (const engine::XmlElement& entry : list->children) {
                if (entry.name == "String")
                    expected->push_back({entry.Attribute("key").value_or(""), entry.Attribute("text").value_or("")});
            }
        }
    }
    fuzz::RequireTable(text, Zorv::TextFormat::XmlSingleRoot, expected);
    fuzz::RequireTable(text, Zorv::TextFormat::XmlSeveralRoot, expected);
    return 0;
}
