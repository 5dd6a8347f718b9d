/*
 * Runs both AES directions through one OpenSSL EVP routine that differs only in a flag, and does
 * Base64 by shifting bits in groups of three bytes and four characters. The two halves share no
 * state and do not call each other, so a caller who wants sealed bytes as printable text has to
 * chain them.
 */
#include "engine/storage/cipher.hpp"

#include <openssl/evp.h>

#include <memory>

namespace engine {

namespace {

// As the unique_ptr's deleter, this frees the context on every early return.
struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// The reason is written only on failure and only when error is not null; on success the caller's
// string stays as it was.
std::optional<std::string> Run(bool encrypt, std::string_view key, std::string_view input, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (key.size() != AesEcb::kKeyBytes) return fail("the key is not 32 bytes long");
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) return fail("no cipher context");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // ECB uses no initialisation vector, hence the null, and EVP applies PKCS#7 padding by
    // default.
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return fail("the cipher cannot start");
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become
    // 32.
    std::string output(input.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return fail("the data cannot be processed");
    // The final call appends after what Update wrote: sealing emits the padded last block, opening
    // checks and strips the padding. Only then is the true length known.
    if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
        return fail(encrypt ? "the data cannot be sealed" : "the cipher text or its padding is damaged");
    output.resize(static_cast<std::size_t>(written + last));
    return output;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> AesEcb::Encrypt(std::string_view key, std::string_view plain, std::string* error) {
    return Run(true, key, plain, error);
}

std::optional<std::string> AesEcb::Decrypt(std::string_view key, std::string_view sealed, std::string* error) {
    return Run(false, key, sealed, error);
}

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        // The cast comes first because a plain char above 0x7F may be negative, and its sign bits
        // would spill over the group. For "Ma" the group is 0x4D6100, which splits into 19, 22, 4
        // and gives "TWE=".
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (n > 1) group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (n > 2) group |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    // Empty text passes this test and decodes to an empty string, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        int pad = 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // Padding counts only in the last two places of the last group; anywhere else '='
            // reaches Sextet and is refused as -1.
            if (c == '=' && lastGroup && j >= 2) {
                ++pad;
                group <<= 6;
                continue;
            }
            const int value = Sextet(c);
            // The pad test refuses a character after padding, as in "AB=C".
            if (value < 0 || pad > 0) return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out += static_cast<char>((group >> 16) & 0xFF);
        // Each '=' removes one byte: "TWE=" yields two bytes and "TQ==" yields one.
        if (pad < 2) out += static_cast<char>((group >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(group & 0xFF);
    }
    return out;
}

}  // namespace engine
