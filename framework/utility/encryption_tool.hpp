#pragma once
// Zorv::Utility::EncryptionTool: turns texts and numbers into cipher texts and back (AES-256, ECB,
// PKCS#7, Base64 outside). The key is the project setting `encryption_key` (32 ASCII characters),
// read when the tool is made and never logged. This is obfuscation only: nothing the game stores
// relies on it.
//
//   Zorv::Utility::EncryptionTool tool;
//   std::string sealed = tool.EncryptInt(42);
//   int back = tool.DecryptInt(sealed);                 // throws std::runtime_error on damage
//
// Numbers are their 4 little-endian bytes, Base64-encoded, then encrypted as text. Errors (a bad
// key, damaged cipher text, a disposed tool) reach the caller as std::runtime_error.
#include <cstdint>
#include <string>
#include <string_view>

namespace Zorv::Utility {

class EncryptionTool {
public:
    EncryptionTool();
    // With an explicit key (tests, tools); the same rules as the setting.
    explicit EncryptionTool(std::string key);
    ~EncryptionTool() { Dispose(); }
    EncryptionTool(const EncryptionTool&) = delete;
    EncryptionTool& operator=(const EncryptionTool&) = delete;

    std::string EncryptString(std::string_view text) const;
    std::string DecryptString(std::string_view text) const;
    std::string EncryptInt(std::int32_t value) const;
    std::string EncryptFloat(float value) const;
    std::int32_t DecryptInt(std::string_view text) const;
    float DecryptFloat(std::string_view text) const;
    // Forgets the key; later calls throw.
    void Dispose();

private:
    std::string DecryptFourBytes(std::string_view text) const;
    std::string key_;
    bool disposed_ = false;
};

}  // namespace Zorv::Utility
