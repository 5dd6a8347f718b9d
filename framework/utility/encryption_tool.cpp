/*
 * Seals texts and numbers under the one key the tool holds. Every value goes through
 * EncryptString, which encrypts and then encodes, or through DecryptString, which undoes the two
 * in reverse. A number is first turned into text, so its sealed form carries Base64 both inside
 * and outside the cipher. Dispose shuts the two text methods, and the number methods with them,
 * because they have no other path to the key.
 */
#include "framework/utility/encryption_tool.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "engine/storage/cipher.hpp"
#include "framework/base/zorv_settings.hpp"

namespace Zorv::Utility {

namespace {

// Shifting puts the lowest byte first whatever the machine's own byte order: 258 (0x0102) gives 2,
// 1, 0, 0.
std::string FourBytes(std::uint32_t bits) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

// Needs at least four bytes and ignores the rest. Without the uint8_t step, a byte such as 0xFF
// would widen with its sign where char is signed and set all the higher bits.
std::uint32_t FromFourBytes(const std::string& bytes) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)])) << (8 * i);
    return bits;
}

}  // namespace

EncryptionTool::EncryptionTool() : EncryptionTool(ZorvSettings::settings().encryption_key) {}

EncryptionTool::EncryptionTool(std::string key) : key_(std::move(key)) {}

// Can run twice, once by hand and once from the destructor; the second run finds an empty key.
void EncryptionTool::Dispose() {
    std::fill(key_.begin(), key_.end(), '\0');
    key_.clear();
    disposed_ = true;
}

std::string EncryptionTool::EncryptString(std::string_view text) const {
    if (disposed_) throw std::runtime_error("EncryptionTool: used after Dispose");
    std::string error;
    std::optional<std::string> sealed = engine::AesEcb::Encrypt(key_, text, &error);
    if (!sealed) throw std::runtime_error("EncryptionTool: " + error);
    return engine::Base64::Encode(*sealed);
}

std::string EncryptionTool::DecryptString(std::string_view text) const {
    if (disposed_) throw std::runtime_error("EncryptionTool: used after Dispose");
    std::optional<std::string> sealed = engine::Base64::Decode(text);
    if (!sealed) throw std::runtime_error("EncryptionTool: the text is not Base64");
    std::string error;
    std::optional<std::string> plain = engine::AesEcb::Decrypt(key_, *sealed, &error);
    if (!plain) throw std::runtime_error("EncryptionTool: " + error);
    return *plain;
}

std::string EncryptionTool::EncryptInt(std::int32_t value) const {
    return EncryptString(engine::Base64::Encode(FourBytes(static_cast<std::uint32_t>(value))));
}

std::string EncryptionTool::EncryptFloat(float value) const {
    std::uint32_t bits = 0;
    // Copies the bit pattern instead of converting the number, so nothing is rounded: 1.f travels
    // as 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    return EncryptString(engine::Base64::Encode(FourBytes(bits)));
}

std::string EncryptionTool::DecryptFourBytes(std::string_view text) const {
    std::optional<std::string> bytes = engine::Base64::Decode(DecryptString(text));
    // The size test keeps FromFourBytes within the string. The type is not recorded: DecryptInt on
    // a sealed 1.f gives 1065353216, not an error.
    if (!bytes || bytes->size() < 4) throw std::runtime_error("EncryptionTool: the value is not four bytes");
    return *bytes;
}

std::int32_t EncryptionTool::DecryptInt(std::string_view text) const {
    return static_cast<std::int32_t>(FromFourBytes(DecryptFourBytes(text)));
}

float EncryptionTool::DecryptFloat(std::string_view text) const {
    const std::uint32_t bits = FromFourBytes(DecryptFourBytes(text));
    float value = 0.f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace Zorv::Utility
