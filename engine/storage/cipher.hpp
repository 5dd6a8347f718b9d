#pragma once
// Text obfuscation helpers over libcrypto: AES-256 in ECB mode with PKCS#7 padding, and Base64.
// ECB leaks repeated blocks: this hides values from a casual look, it does not protect secrets.
//
//   std::string error;
//   std::optional<std::string> sealed = AesEcb::Encrypt(key, bytes, &error);   // key: 32 bytes
//   std::optional<std::string> plain = AesEcb::Decrypt(key, *sealed, &error);
//
// Every failure (a key that is not 32 bytes, a cipher text that is no whole number of blocks or
// whose padding is wrong, malformed Base64) gives nullopt and a reason in `error`; the key never
// appears in a reason.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AesEcb {
public:
    static constexpr std::size_t kKeyBytes = 32;
    static std::optional<std::string> Encrypt(std::string_view key, std::string_view plain, std::string* error = nullptr);
    static std::optional<std::string> Decrypt(std::string_view key, std::string_view sealed, std::string* error = nullptr);
};

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Standard alphabet with padding; white space is not allowed.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
