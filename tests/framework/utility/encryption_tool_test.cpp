// The text cipher: round trips, one cipher text fixed by an outside tool, damaged input and a
// key that does not fit, and that the key comes from the settings without ever being logged.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/storage/cipher.hpp"
#include "engine/testing/harness.hpp"
#include "framework/base/zorv_settings.hpp"
#include "framework/utility/encryption_tool.hpp"

namespace {

using Zorv::Utility::EncryptionTool;

// Must equal the default of ZorvSettingsData::encryption_key, which the settings test compares. It
// is 32 characters long, the key length that AES-256 needs.
constexpr const char* kDefaultKey = "Qm7#vTz!2LkR9pWx&4Nd@8sHc$1FyBe^";

TEST(EncryptionTool, KnownCipherTextsOfTheDefaultKey) {
    // Made with: printf '%s' TEXT | openssl enc -aes-256-ecb -K <hex of the key> | base64
    EncryptionTool tool(kDefaultKey);
    // These texts pin the cipher mode, the padding and the encoding, which a round trip alone
    // would not notice changing. The text is 22 bytes in UTF-8, is padded to two blocks of 16, and
    // those 32 bytes become 44 Base64 characters.
    EXPECT_EQ(tool.EncryptString("Привет, StarPort"), "mPrxxkLZcpc8teM8qSAuhAliVzqIjmsWC5tT6Uu082o=");
    EXPECT_EQ(tool.EncryptString(""), "8zkQu1I5ff+7tOFQjDQQzQ==");
    EXPECT_EQ(tool.EncryptInt(42), "E1apE9IFj75bIaVDgwd1Ag==");
    EXPECT_EQ(tool.DecryptString("mPrxxkLZcpc8teM8qSAuhAliVzqIjmsWC5tT6Uu082o="), "Привет, StarPort");
    EXPECT_EQ(tool.DecryptInt("E1apE9IFj75bIaVDgwd1Ag=="), 42);
}

TEST(EncryptionTool, RoundTrips) {
    EncryptionTool tool(kDefaultKey);
    // The lengths sit around the block size of 16 bytes. A text of exactly 16 gets a whole extra
    // block of padding, and the last one has characters of several bytes each.
    for (const std::string text : {"", "a", "exactly sixteen!", "seventeen chars!!", "Звёзды и ракеты 🚀"})
        EXPECT_EQ(tool.DecryptString(tool.EncryptString(text)), text) << text;
    for (std::int32_t v : {0, 1, -1, 123456789, std::numeric_limits<std::int32_t>::min()})
        EXPECT_EQ(tool.DecryptInt(tool.EncryptInt(v)), v) << v;
    // The comparison is exact on purpose: the float has to come back bit for bit, not through a
    // rounded decimal text.
    for (float v : {0.f, -2.5f, 3.14159f, std::numeric_limits<float>::max()})
        EXPECT_EQ(tool.DecryptFloat(tool.EncryptFloat(v)), v) << v;
    // NaN is unequal to itself, so it cannot go through the comparison above.
    EXPECT_TRUE(std::isnan(tool.DecryptFloat(tool.EncryptFloat(std::numeric_limits<float>::quiet_NaN()))));
}

TEST(EncryptionTool, FailuresReachTheCaller) {
    EncryptionTool tool(kDefaultKey);
    const std::string sealed = tool.EncryptString("hello");
    // In order: characters outside the alphabet, a length that is no multiple of four, valid
    // Base64 that gives 3 bytes and so no whole block, and text after the padding.
    const char* damaged[] = {"not base64!", "abc", "AAAA", "8zkQu1I5ff+7tOFQjDQQzQ=X"};
    for (const char* text : damaged) EXPECT_THROW(tool.DecryptString(text), std::runtime_error) << text;
    // This key is 32 bytes long too, so it passes as a key and the failure comes from decrypting.
    // Keys and text are fixed, so the outcome is the same in each run.
    EXPECT_THROW(EncryptionTool("other key of thirty-two bytes!!!").DecryptString(sealed), std::runtime_error);
    EXPECT_THROW(tool.DecryptInt(tool.EncryptString("x")), std::runtime_error) << "not four bytes";
    EXPECT_THROW(EncryptionTool("short").EncryptString("x"), std::runtime_error);
    // After Dispose the tool must refuse to work instead of encrypting with a cleared key.
    tool.Dispose();
    EXPECT_THROW(tool.EncryptString("x"), std::runtime_error);
}

TEST(EncryptionTool, TheKeyIsASettingAndNeverLogged) {
    engine::testing::Harness h;
    Zorv::ZorvSettingsData settings;
    EXPECT_EQ(settings.encryption_key, kDefaultKey);
    settings.encryption_key = "0123456789abcdef0123456789abcdef";
    Zorv::ZorvSettings::SetForTests(settings);
    EncryptionTool fromSettings;
    // A tool given the key directly can read the text, which proves that the default constructor
    // took its key from the settings.
    EXPECT_EQ(EncryptionTool("0123456789abcdef0123456789abcdef").DecryptString(fromSettings.EncryptString("x")), "x");
    settings.encryption_key = "too short a key";
    Zorv::ZorvSettings::SetForTests(settings);
    try {
        EncryptionTool().EncryptString("x");
        ADD_FAILURE() << "a key of the wrong length must fail";
    } catch (const std::runtime_error& e) {
        // The exception text may end up in a log, so it must not quote the rejected key.
        EXPECT_EQ(std::string(e.what()).find("too short a key"), std::string::npos);
    }
    // A number where a string belongs leaves the default key in place.
    Zorv::ZorvSettingsData parsed = Zorv::ZorvSettings::Parse(R"({"encryption_key": 5})", "ProjectSettings.json");
    EXPECT_EQ(parsed.encryption_key, kDefaultKey);
    // The key is this half written twice, so the search also finds a message that holds just part
    // of it.
    for (const auto& m : h.logs()) EXPECT_EQ(m.text.find("0123456789abcdef"), std::string::npos) << m.text;
    Zorv::ZorvSettings::ResetForTests();
}

TEST(Base64, EncodesAndRefusesMalformedText) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    // The inputs of one, two and three bytes need two, one and no padding characters. The last
    // entry states its length because a zero byte would otherwise end the string.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\xff\x00\x10", 3), "/wAQ"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(engine::Base64::Decode(c.text), c.bytes) << c.text;
    }
    // In order: a length of three, too much padding, padding in the middle, a space, padding at
    // the front and a trailing line break. Nothing is skipped or repaired; the result is nullopt.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm 9", "=Zm9", "Zm9v\n"})
        EXPECT_EQ(engine::Base64::Decode(bad), std::nullopt) << bad;
}

}  // namespace
