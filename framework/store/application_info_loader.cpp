/*
 * Fetches an app's store data and turns it into an ApplicationInfo, by text search in the Android
 * page's HTML or by JSON for the iOS lookup reply. LoadAppInfo sends the request and starts Await,
 * which holds the loader until the reply is in; Complete then picks the parser by platform, stores
 * the outcome in `info` and calls back with the record or null. The loader must be owned by a
 * shared_ptr, since LoadAppInfo calls shared_from_this.
 */
#include "framework/store/application_info_loader.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "framework/base/utils.hpp"
#include "framework/services/routine_handler.hpp"
#include "framework/store/store_hosts.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv::AppStore {

namespace {

// One row per language number: `android` goes into the page's hl parameter, `ios` into the lookup
// path as a store country. Row 22 gives ja for Android and jp for iOS; a number with no row falls
// back to en and us.
struct IsoCodes {
    int lang;
    const char* android;
    const char* ios;
};

constexpr IsoCodes kIsoCodes[] = {
    {1, "ar", "bh"},  {6, "zh", "hk"},  {7, "cs", "cz"},  {8, "da", "dk"},  {9, "nl", "nl"},  {13, "fi", "fi"},
    {14, "fr", "fr"}, {15, "de", "de"}, {16, "el", "gr"}, {21, "it", "it"}, {22, "ja", "jp"}, {23, "ko", "kr"},
    {26, "no", "no"}, {27, "pl", "pl"}, {28, "pt", "pt"}, {29, "ro", "ro"}, {30, "ru", "ru"}, {34, "es", "es"},
    {35, "sv", "se"}, {36, "th", "th"}, {37, "tr", "tr"},
};

// The text from `from` to the first of `stops`, or empty when none follows.
std::string_view Until(std::string_view text, std::size_t from, std::string_view stops) {
    // Here `stops` is a set of characters, and the first one met ends the text. A missing stop
    // gives empty rather than the rest of the page, so a cut-off value is not taken for a whole
    // one.
    if (from > text.size()) return {};
    const std::size_t end = text.find_first_of(stops, from);
    if (end == std::string_view::npos) return {};
    return text.substr(from, end - from);
}

// Unlike in Until, `stop` must match as a whole: the description ends at a quote directly followed
// by a greater-than sign, so either of them alone does not cut it short.
std::string_view UntilText(std::string_view text, std::size_t from, std::string_view stop) {
    if (from > text.size()) return {};
    const std::size_t end = text.find(stop, from);
    if (end == std::string_view::npos) return {};
    return text.substr(from, end - from);
}

std::string HttpsOrEmpty(std::string_view address, const char* what) {
    // An address that is empty to begin with passes through without a warning.
    if (address.empty() || StoreTexts::IsHttpsAddress(address)) return std::string(address);
    engine::Log::Warning(std::string("Application page: the ") + what + " address is not https and is dropped");
    return {};
}

void DumpPage(std::string_view page) {
    const auto file = engine::Folders::temporaryCachePath() / ApplicationInfoLoader::kDumpFileName;
    if (!engine::WriteFileAtomically(file, page.substr(0, ApplicationInfoLoader::kDumpLimitBytes)))
        engine::Log::Warning("Application page: the page cannot be written to " + file.string());
}

}  // namespace

ApplicationInfoLoader::ApplicationInfoLoader(engine::RuntimePlatform platform, Result result)
    : onLoaded(std::move(result)), platform(platform) {}

std::string ApplicationInfoLoader::GetLanguageISO2(int lang, engine::RuntimePlatform platform) {
    const bool android = platform == engine::RuntimePlatform::Android;
    for (const IsoCodes& codes : kIsoCodes)
        if (codes.lang == lang) return android ? codes.android : codes.ios;
    return android ? "en" : "us";
}

std::string ApplicationInfoLoader::GetAndroidAppInfoURL(std::string_view appId, int lang) {
    return "https://" + StoreHosts::AndroidStore() + "/store/apps/details?id=" + StoreTexts::PercentEncode(appId) +
           "&hl=" + StoreTexts::PercentEncode(GetLanguageISO2(lang, engine::RuntimePlatform::Android));
}

std::string ApplicationInfoLoader::GetiOSAppInfoURLByiTunesId(std::string_view iTunesId, int lang) {
    return "https://" + StoreHosts::IosLookup() + "/" +
           StoreTexts::PercentEncode(GetLanguageISO2(lang, engine::RuntimePlatform::IPhonePlayer)) +
           "/lookup?id=" + StoreTexts::PercentEncode(iTunesId);
}

engine::WebRequestAsyncOperationPtr ApplicationInfoLoader::LoadAppInfo(const std::string& url) {
    auto request = engine::WebRequest::Get(url);
    request->SetRequestHeader("User-Agent", StoreHosts::kUserAgent);
    operation = request->SendWebRequest();
    // Persistent by default, so a scene change does not stop the wait.
    RoutineHandler::Start(Await(shared_from_this(), request));
    return operation;
}

engine::Routine ApplicationInfoLoader::Await(std::shared_ptr<ApplicationInfoLoader> self,
                                             std::shared_ptr<engine::WebRequest> request) {
    co_yield engine::Yield(self->operation);
    self->Complete(*request);
}

void ApplicationInfoLoader::Complete(engine::WebRequest& request) {
    // The callback and the operation are released before the parse and the call, so the callback
    // runs once and may start another load on this loader. A failed or empty reply leaves `info`
    // untouched; a failed parse sets it to null.
    Result callback = std::move(onLoaded);
    onLoaded = nullptr;
    operation.reset();
    std::shared_ptr<ApplicationInfo> loaded;
    if (request.result() != engine::WebRequestResult::Success) {
        engine::Log::Warning("Load Application Page error:" + StoreTexts::StripControl(request.error()));
    } else if (request.downloadHandler().empty()) {
        // The callers fall back to what they have (the cached page): an empty reply is a failure.
        engine::Log::Error("Application info loaded empty data");
    } else {
        const std::string body = request.downloadHandler().text();
        info = platform == engine::RuntimePlatform::Android ? ParseAndroidPage(body) : ParseiOSPage(body);
        loaded = info;
    }
    if (callback) callback(loaded);
}

std::string ApplicationInfoLoader::ShortDescription(std::string_view text) {
    std::vector<std::size_t> starts;  // byte offset of each code point
    // In UTF-8 a byte of the form 10xxxxxx continues a character and other bytes start one.
    // Cutting at a recorded start never splits a character.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    if (starts.size() <= kMaxDescriptionChars) return std::string(text);
    // starts[95] is where the 96th code point begins, so 95 are kept and three dots follow.
    // kMaxDescriptionChars must stay at 95 or more for this index to exist.
    return std::string(text.substr(0, starts[95])) + "...";
}

std::shared_ptr<ApplicationInfo> ApplicationInfoLoader::ParseAndroidPage(std::string_view data) {
    // The interesting part of a large page sits in its middle; the window keeps the search short.
    std::string_view window = data;
    // Above 350000 bytes the first 220000 and the last 30000 are left out: a page of 400000 gives
    // bytes 220000 to 369999. The cut may fall inside a multi-byte character, hence ValidUtf8 on
    // the window.
    if (data.size() > 350000) window = data.substr(220000, data.size() - 250000);
    const std::string page = StoreTexts::ValidUtf8(window);
    // An existing record is refilled in place, so a section not found below keeps its earlier
    // value. `pos` only moves forward: the sections are looked for in page order, and a missing
    // one leaves `pos` where it was for the next search.
    if (!info) info = std::make_shared<ApplicationInfo>();

    static constexpr std::string_view kImage = "<img src=\"";
    std::size_t pos = page.find(kImage);
    // The icon tag is the one required part: without it the searched window is dumped, the held
    // record is dropped and the caller gets null.
    if (pos == std::string::npos || pos == 0) {
        engine::Log::Warning("Parse wrong Applciation page");
        DumpPage(page);
        info.reset();
        return nullptr;
    }
    pos += kImage.size();
    info->artworkUrl100 = HttpsOrEmpty(Until(page, pos, "\""), "icon");

    static constexpr std::string_view kName = "itemprop=\"name\">";
    if (std::size_t at = page.find(kName, pos); at != std::string::npos) {
        // The name is expected inside a nested tag, so the search goes on to that tag's end: with
        // a span holding Foo after the marker, Foo is taken.
        const std::size_t close = page.find('>', at + kName.size());
        if (close != std::string::npos) {
            pos = close + 1;
            info->trackName = Utils::UnencodeHtml(Until(page, pos, "<"));
        }
    }

    static constexpr std::string_view kDeveloper = "href=\"/store/apps/dev";
    if (std::size_t at = page.find(kDeveloper, pos); at != std::string::npos) {
        pos = at + kDeveloper.size();
        const std::string path = "store/apps/dev" + std::string(Until(page, pos, "\""));
        if (StoreTexts::IsDeveloperPath(path)) {
            info->artistId = path;
        } else {
            engine::Log::Warning("Application page: the developer path fails its check and is dropped");
            // Cleared because a record being refilled could still hold an earlier developer.
            info->artistId.clear();
        }
    }

    static constexpr std::string_view kScreenshot = "data-screenshot-item-index=";
    static constexpr std::string_view kSrcset = "srcset=\"";
    if (std::size_t at = page.find(kScreenshot, pos); at != std::string::npos) {
        if (std::size_t src = page.find(kSrcset, at + kScreenshot.size()); src != std::string::npos) {
            pos = src + kSrcset.size();
            info->SetImageURL(HttpsOrEmpty(Until(page, pos, " \""), "screenshot"));
            // SetImageURL with an empty text leaves a list of one empty entry; the list is emptied
            // so that it reads as having no screenshot.
            if (info->imageURL().empty()) info->ipadScreenshotUrls.clear();
        }
    }

    static constexpr std::string_view kDescription = "<meta itemprop=\"description\" ";
    static constexpr std::string_view kContent = "content=\"";
    if (std::size_t at = page.find(kDescription, pos); at != std::string::npos) {
        if (std::size_t content = page.find(kContent, at + kDescription.size()); content != std::string::npos) {
            pos = content + kContent.size();
            info->description = ShortDescription(UntilText(page, pos, "\">"));
        }
    }

    static constexpr std::string_view kVersion = ">Current Version<";
    if (std::size_t at = page.find(kVersion, pos); at != std::string::npos) {
        const std::size_t dot = page.find('.', at + kVersion.size());
        if (dot != std::string::npos) {
            // The whole run of digits before the dot: "10.2.3", not "0.2.3".
            std::size_t start = dot;
            while (start > at + kVersion.size() && page[start - 1] >= '0' && page[start - 1] <= '9') --start;
            info->version = std::string(Until(page, start, "<"));
        }
    }
    return info;
}

std::shared_ptr<ApplicationInfo> ApplicationInfoLoader::ParseiOSPage(std::string_view data) {
    AppiOSLookup lookup;
    try {
        const nlohmann::json root = nlohmann::json::parse(StoreTexts::ValidUtf8(data));
        if (!root.is_object()) throw std::invalid_argument("the lookup reply is not a JSON object");
        if (auto it = root.find("results"); it != root.end() && it->is_array()) {
            // Every entry is converted before the first is picked, so a malformed one anywhere
            // makes the whole reply fail.
            for (const nlohmann::json& entry : *it) lookup.results.push_back(ApplicationInfo::FromJson(entry.dump()));
        }
    } catch (const std::exception& e) {
        Utils::LogException(e, "AppiOSLookup:");
        return nullptr;
    }
    if (lookup.results.empty()) {
        engine::Log::Error("AppiOSLookup is empty");
        return nullptr;
    }
    auto record = std::make_shared<ApplicationInfo>(std::move(lookup.results.front()));
    // Addresses that are not https are removed before Check, which would otherwise refuse the
    // whole record for them; what can still fail there is an id.
    record->artworkUrl100 = HttpsOrEmpty(record->artworkUrl100, "icon");
    std::erase_if(record->ipadScreenshotUrls, [](const std::string& url) { return !StoreTexts::IsHttpsAddress(url); });
    if (const std::string failed = record->Check(); !failed.empty()) {
        engine::Log::Error("AppiOSLookup: the record's " + failed + " fails its check");
        return nullptr;
    }
    return record;
}

}  // namespace Zorv::AppStore
