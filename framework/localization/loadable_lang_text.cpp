/*
 * Loads one text table in a coroutine and hands the outcome to a callback. GetInstruction starts
 * Load, which chooses between a packaged resource, a cached copy and a download. Each source goes
 * through LocalizationText::TryParse, which fills the shared result member, so the callback gets
 * either a parsed table or null. A fresh download is delivered first and cached afterwards, so a
 * failed write does not cost the caller its table.
 */
#include "framework/localization/loadable_lang_text.hpp"

#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/net/web_request.hpp"
#include "engine/platform/platform.hpp"
#include "engine/routine/routine.hpp"
#include "engine/storage/folders.hpp"
#include "engine/storage/json_file.hpp"
#include "engine/storage/resources.hpp"
#include "framework/base/utils.hpp"
#include "framework/localization/localization_manager.hpp"

namespace Zorv::Localization {

namespace {

// Without a slash the whole string comes back, and a trailing slash gives an empty one;
// "texts/ui/Russian" gives "Russian".
std::string LastSegment(const std::string& identifier) {
    std::size_t slash = identifier.rfind('/');
    return slash == std::string::npos ? identifier : identifier.substr(slash + 1);
}

}  // namespace

LoadableLangText::LoadableLangText(const PathInfo& path, TextFormat textFormat, LoadResult done,
                                   Languages::Language lang)
    : LoadableObject(path.PathResource(lang, true, false)) {
    // The last test rejects a value that has no enum name, which can arrive because QueueText
    // casts the setting to TextFormat; the log then shows its number. After the return below
    // supported_ stays false, and GetInstruction gives no coroutine.
    if (textFormat == TextFormat::none || textFormat == TextFormat::Obsolete || EnumName(textFormat).empty()) {
        std::string_view name = EnumName(textFormat);
        engine::Log::Error(std::string("LoadableLangText: are not supported text format ") +
                           (name.empty() ? std::to_string(static_cast<int>(textFormat)) : std::string(name)));
        return;
    }
    supported_ = true;
    format = textFormat;
    targetLang = lang;
    onDone = std::move(done);
}

// Keeps the fraction of the clock, so 12.75 seconds gives 0.75 and 13.0 starts again at 0.
float LoadableLangText::progress() const {
    float t = engine::Time::time();
    return t - std::floor(t);
}

std::shared_ptr<engine::IEnumerator> LoadableLangText::GetInstruction() {
    if (!supported_) return nullptr;
    // Load takes this owning pointer as a parameter, which keeps the object alive while the
    // coroutine is suspended. shared_from_this needs the object to be held by a shared_ptr
    // already.
    auto self = std::static_pointer_cast<LoadableLangText>(shared_from_this());
    return std::make_shared<engine::Routine>(Load(self));
}

std::optional<std::filesystem::path> LoadableLangText::CachePath() const {
    std::filesystem::path folder = engine::Folders::temporaryCachePath() / "CachedText";
    std::error_code error;
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and is_directory.
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        engine::Log::Error("LoadableLangText: the cache folder " + folder.string() +
                           " cannot be made: " + error.message());
        return std::nullopt;
    }
    // The version in the name keeps an updated application from reading the table cached by the
    // previous one: "Russian" under version 1.2 becomes "Russian1.2.t".
    return folder / (LastSegment(identifier()) + engine::Application::version() + ".t");
}

bool LoadableLangText::LoadFromResources() {
    try {
        std::optional<std::string> text = engine::Resources::LoadText(identifier());
        if (!text) throw std::runtime_error("no such resource");
        return LocalizationText::TryParse(*text, format, result, Languages::Name(targetLang));
    } catch (const std::exception& e) {
        Utils::LogException(e, "LoadableLangText: could not read resources " + identifier() + "\n");
        return false;
    }
}

bool LoadableLangText::TryCache(const std::optional<std::filesystem::path>& cache) {
    std::error_code error;
    if (!cache || !std::filesystem::exists(*cache, error)) return false;
    std::string content;
    try {
        std::optional<std::string> bytes = engine::ReadFileBytes(*cache);
        if (!bytes) throw std::runtime_error("the cache file " + cache->string() + " cannot be read");
        content = std::move(*bytes);
    } catch (const std::exception& e) {
        // A read failure leaves content empty and goes on to the removal below, just like a file
        // that does not parse, and Load then downloads a new copy.
        Utils::LogException(e, "LoadableLangText: Read cache error:");
    }
    if (!content.empty() && LocalizationText::TryParse(content, format, result, Languages::Name(targetLang)))
        return true;
    // remove also returns false when the file is already gone, so only a set error code is logged.
    if (!std::filesystem::remove(*cache, error) && error) {
        Utils::LogException(std::runtime_error(error.message()), "LoadableLangText: Delete cache error:");
    }
    return false;
}

engine::Routine LoadableLangText::Load(std::shared_ptr<LoadableLangText> self) {
    if (!self->IsValidURL()) {
        bool ok = self->LoadFromResources();
        if (self->onDone) self->onDone(ok ? self->result : nullptr, ok, self->targetLang);
        co_return;
    }
    std::optional<std::filesystem::path> cache = self->CachePath();
    if (self->TryCache(cache)) {
        if (self->onDone) self->onDone(self->result, true, self->targetLang);
        co_return;
    }
    auto request = engine::WebRequest::Get(self->identifier() + LocalizationManager::FileExtension(self->format));
    request->timeout = kDownloadTimeoutSeconds;
    request->maxResponseBytes = kMaxDownloadBytes;
    co_yield request->SendWebRequest();
    bool success = false;
    std::string body = request->downloadHandler().text();
    if (request->result() == engine::WebRequestResult::Success && !body.empty()) {
        success = LocalizationText::TryParse(body, self->format, self->result, Languages::Name(self->targetLang));
    } else {
        engine::Log::Warning("LoadableLangText: download of " + request->url() + " failed: " + request->error());
    }
    if (self->onDone) self->onDone(success ? self->result : nullptr, success, self->targetLang);
    co_yield nullptr;
    // Only a body that parsed is stored, so a bad reply is not read back on the next load. Without
    // a cache path the table is still used, just not stored.
    if (success && cache && !engine::WriteFileAtomically(*cache, body)) {
        Utils::LogException(std::runtime_error("the cache file " + cache->string() + " cannot be written"),
                            "LoadableLangText: Write cache error:");
    }
}

}  // namespace Zorv::Localization
