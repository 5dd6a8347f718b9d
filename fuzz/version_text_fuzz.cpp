// Version texts from the store page and the preferences: a text is a version only as a dotted
// number of two to four parts; comparing never fails and orders consistently.
#include "framework/store/store_texts.hpp"
#include "fuzz/fuzz_support.hpp"

using Zorv::AppStore::StoreTexts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Bytes(data, size);
    // The input as two versions side by side, split at its first blank.
    const std::size_t blank = text.find(' ');
    const std::string_view a = text.substr(0, blank);
    const std::string_view b = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);

    if (auto parts = StoreTexts::ParseVersion(a)) {
        FUZZ_REQUIRE(parts->size() >= 2 && parts->size() <= 4, "two to four parts");
        for (int part : *parts) FUZZ_REQUIRE(part >= 0 && part <= 999999999, "each part is a small number");
        for (char c : a) FUZZ_REQUIRE((c >= '0' && c <= '9') || c == '.', "only digits and dots");
        FUZZ_REQUIRE(StoreTexts::CompareVersions(a, a) == 0, "a version equals itself");
    }
    const std::optional<int> ab = StoreTexts::CompareVersions(a, b);
    const std::optional<int> ba = StoreTexts::CompareVersions(b, a);
    FUZZ_REQUIRE(ab.has_value() == ba.has_value(), "both orders read the same texts");
    FUZZ_REQUIRE(ab.has_value() == (StoreTexts::ParseVersion(a) && StoreTexts::ParseVersion(b)),
                 "only versions compare");
    if (ab) FUZZ_REQUIRE((*ab < 0) == (*ba > 0) && (*ab == 0) == (*ba == 0), "the order is antisymmetric");
    return 0;
}
