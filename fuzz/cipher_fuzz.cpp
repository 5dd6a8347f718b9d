// Sealed values as stored by the game (AES-256-ECB with PKCS#7 padding, written as Base64): any
// text or bytes decode without a crash; a refusal names its reason; what is sealed and written opens
// and reads back the same, and what opens seals again to the very same bytes.
#include "engine/storage/cipher.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    using engine::AesEcb;
    using engine::Base64;
    const std::string_view input = fuzz::Bytes(data, size);
    static const std::string key(AesEcb::kKeyBytes, 'k');

    const std::string written = Base64::Encode(input);
    const std::optional<std::string> read = Base64::Decode(written);
    FUZZ_REQUIRE(read && *read == input, "Base64 reads back what it wrote");
    if (const std::optional<std::string> decoded = Base64::Decode(input)) {
        FUZZ_REQUIRE(input.size() % 4 == 0 && decoded->size() <= input.size() / 4 * 3,
                     "decoded Base64 is three bytes a group at most");
        FUZZ_REQUIRE(Base64::Decode(Base64::Encode(*decoded)) == decoded, "decoded bytes write and read back");
    }

    std::string error;
    const std::optional<std::string> sealed = AesEcb::Encrypt(key, input, &error);
    FUZZ_REQUIRE(sealed && sealed->size() % 16 == 0 && sealed->size() > input.size(), "any bytes seal in whole blocks");
    FUZZ_REQUIRE(AesEcb::Decrypt(key, *sealed) == std::optional<std::string>(input), "sealed bytes open the same");
    error.clear();
    if (const std::optional<std::string> opened = AesEcb::Decrypt(key, input, &error)) {
        FUZZ_REQUIRE(AesEcb::Encrypt(key, *opened) == std::optional<std::string>(input), "opened bytes seal the same");
    } else {
        FUZZ_REQUIRE(!error.empty(), "a refused cipher text names its reason");
    }
    FUZZ_REQUIRE(!AesEcb::Decrypt(input.substr(0, 31), *sealed, &error) && !error.empty(), "a short key is refused");
    return 0;
}
