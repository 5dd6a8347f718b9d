// Store pages read for the cross-promotion and the version check (an Android app page scraped by
// markers, an iOS lookup reply, the two developer pages, a cached store record): whatever the page
// holds, nothing crashes, and what is kept passes the checks that let it reach an address or the
// screen: ids by their grammar, https pictures, valid UTF-8, a short description, a dump of at
// most 64 KiB.
#include <filesystem>

#include "engine/platform/platform.hpp"
#include "engine/storage/folders.hpp"
#include "framework/store/account_info.hpp"
#include "framework/store/application_info_loader.hpp"
#include "framework/store/store_texts.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

using Zorv::AppStore::AccountInfo;
using Zorv::AppStore::ApplicationInfo;
using Zorv::AppStore::ApplicationInfoLoader;
using Zorv::AppStore::StoreTexts;

bool Utf8(const std::string& text) { return StoreTexts::ValidUtf8(text) == text; }

void RequireKept(const ApplicationInfo& info) {
    FUZZ_REQUIRE(info.Check().empty(), "a kept record passes its checks");
    for (const std::string* text : {&info.trackName, &info.description, &info.version, &info.artworkUrl100})
        FUZZ_REQUIRE(Utf8(*text), "kept text is valid UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static fuzz::ScratchFolder scratch("store_page");
    engine::Folders::SetTemporaryCachePath(scratch.path());
    const std::string_view page = fuzz::Bytes(data, size);

    auto android = ApplicationInfoLoader::Create(engine::RuntimePlatform::Android, nullptr);
    if (auto info = android->ParseAndroidPage(page)) {
        RequireKept(*info);
        std::size_t characters = 0;
        for (char c : info->description) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        FUZZ_REQUIRE(characters <= ApplicationInfoLoader::kMaxDescriptionChars, "the description is cut");
    } else {
        const auto dump = scratch.path() / ApplicationInfoLoader::kDumpFileName;
        std::error_code error;
        if (std::filesystem::exists(dump, error))
            FUZZ_REQUIRE(std::filesystem::file_size(dump) <= ApplicationInfoLoader::kDumpLimitBytes,
                         "the dump of an unreadable page is capped");
    }

    auto ios = ApplicationInfoLoader::Create(engine::RuntimePlatform::IPhonePlayer, nullptr);
    if (auto info = ios->ParseiOSPage(page)) RequireKept(*info);

    if (auto id = AccountInfo::ParseAndroidAccountPage(page))
        FUZZ_REQUIRE(StoreTexts::IsPackageName(*id), "an Android app id is a package name");
    if (auto id = AccountInfo::ParseiOSAccountPage(page)) FUZZ_REQUIRE(StoreTexts::IsStoreId(*id), "an iOS id is digits");

    try {
        ApplicationInfo record = ApplicationInfo::FromJson(page);
        ApplicationInfo again = ApplicationInfo::FromJson(record.ToJson());
        FUZZ_REQUIRE(again.trackId == record.trackId && again.bundleId == record.bundleId &&
                         again.ipadScreenshotUrls == record.ipadScreenshotUrls,
                     "a record reads back as written");
    } catch (const std::exception&) {
        // A refused record: the callers log it and count it as missing.
    }
    return 0;
}
