/*
 * Converts store records to and from JSON, checks their ids and addresses, and finds the app's own
 * record. GetCurrent returns the shared `current` if set, then tries the cache file, then the
 * packaged text. Both sources go through CheckedRecord, which turns a malformed record and a
 * failed check alike into an exception; the reader logs it, so a bad cache file leads on to the
 * packaged text and a bad packaged text to null.
 */
#include "framework/store/application_info.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/storage/folders.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/utils.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv::AppStore {

namespace {

using nlohmann::json;

// A cache file larger than this is no record of ours.
constexpr std::uintmax_t kMaxRecordBytes = 256 * 1024;

// A missing or null key leaves the field as it was; another type throws. With numberAllowed an
// unsigned integer becomes its decimal text, while negative or fractional numbers still throw.
void ReadText(const json& object, const char* key, std::string& field, bool numberAllowed = false) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
    } else if (numberAllowed && it->is_number_unsigned()) {
        field = std::to_string(it->get<std::uint64_t>());
    } else {
        throw std::invalid_argument(std::string("field '") + key + "' is not a text");
    }
}

std::shared_ptr<ApplicationInfo> CheckedRecord(std::string_view text) {
    auto info = std::make_shared<ApplicationInfo>(ApplicationInfo::FromJson(text));
    const std::string failed = info->Check();
    if (!failed.empty()) throw std::invalid_argument("the record fails its checks: " + failed);
    return info;
}

}  // namespace

ApplicationInfo ApplicationInfo::FromJson(std::string_view text) {
    const json root = json::parse(text.begin(), text.end());
    if (!root.is_object()) throw std::invalid_argument("the record is not a JSON object");
    ApplicationInfo info;
    ReadText(root, "artworkUrl100", info.artworkUrl100);
    if (auto it = root.find("ipadScreenshotUrls"); it != root.end() && !it->is_null()) {
        if (!it->is_array()) throw std::invalid_argument("field 'ipadScreenshotUrls' is not an array");
        for (const json& entry : *it) {
            if (!entry.is_string()) throw std::invalid_argument("a screenshot address is not a text");
            info.ipadScreenshotUrls.push_back(entry.get<std::string>());
        }
    }
    ReadText(root, "trackName", info.trackName);
    ReadText(root, "description", info.description);
    ReadText(root, "trackId", info.trackId, true);
    ReadText(root, "artistId", info.artistId, true);
    ReadText(root, "version", info.version);
    ReadText(root, "bundleId", info.bundleId);
    return info;
}

std::string ApplicationInfo::ToJson() const {
    json root = json::object();
    root["artworkUrl100"] = artworkUrl100;
    root["ipadScreenshotUrls"] = ipadScreenshotUrls;
    root["trackName"] = trackName;
    root["description"] = description;
    root["trackId"] = trackId;
    root["artistId"] = artistId;
    root["version"] = version;
    root["bundleId"] = bundleId;
    // Compact output with non-ASCII text left unescaped. The replace handler swaps invalid UTF-8
    // for the replacement character, where the default handler would throw.
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Names the first field that fails. Empty ids and an empty icon address pass as absent, but each
// listed screenshot entry is tested, empty or not. artistId may take either form because the
// record does not say which store it came from.
std::string ApplicationInfo::Check() const {
    if (!bundleId.empty() && !StoreTexts::IsPackageName(bundleId)) return "bundleId";
    if (!trackId.empty() && !StoreTexts::IsStoreId(trackId)) return "trackId";
    if (!artistId.empty() && !StoreTexts::IsStoreId(artistId) && !StoreTexts::IsDeveloperPath(artistId))
        return "artistId";
    if (!artworkUrl100.empty() && !StoreTexts::IsHttpsAddress(artworkUrl100)) return "artworkUrl100";
    for (const std::string& url : ipadScreenshotUrls)
        if (!StoreTexts::IsHttpsAddress(url)) return "ipadScreenshotUrls";
    return {};
}

std::shared_ptr<ApplicationInfo> ApplicationInfo::GetCurrent() {
    if (current) return current;
    const std::filesystem::path file = engine::Folders::temporaryCachePath() / kCacheFileName;
    std::error_code error;
    // The error_code form gives false for a missing or unreadable path instead of throwing;
    // file_size below may throw and so sits inside the try.
    if (std::filesystem::is_regular_file(file, error)) {
        try {
            if (std::filesystem::file_size(file) > kMaxRecordBytes) throw std::length_error("the file is too large");
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // Catches a file that did not open. An empty file passes here and fails in the JSON
            // parse.
            if (!in) throw std::runtime_error("the file cannot be read");
            current = CheckedRecord(text.str());
            return current;
        } catch (const std::exception& e) {
            Utils::LogException(e, "Read AppStore Info from Cache");
        }
    }
    // A null outcome is not remembered: the next call tries both sources again.
    current = GetCurrentFromResources(engine::Application::platform());
    return current;
}

std::shared_ptr<ApplicationInfo> ApplicationInfo::GetCurrentFromResources(engine::RuntimePlatform platform) {
    const char* resource = platform == engine::RuntimePlatform::Android        ? kAndroidResource
                           : platform == engine::RuntimePlatform::IPhonePlayer ? kIosResource
                                                                               : nullptr;
    if (!resource) return nullptr;
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text || text->empty()) return nullptr;
    try {
        // Sets `current` on a direct call too, replacing a record already held. CheckedRecord
        // throws before the assignment, so a bad text leaves the old one.
        current = CheckedRecord(*text);
        return current;
    } catch (const std::exception& e) {
        Utils::LogException(e, "Read AppStore Info from Resources");
        return nullptr;
    }
}

}  // namespace Zorv::AppStore
