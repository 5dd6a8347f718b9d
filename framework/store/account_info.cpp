/*
 * Turns a developer account id into a store page address, fetches the page and picks the first app
 * id out of its HTML. LoadMostImportantApp checks the id and starts the request, Await waits for
 * it on the persistent routine host, and a platform parser searches a window of the body. Refusal,
 * failure and success all end in Finish, which hands the outcome to the callback.
 */
#include "framework/store/account_info.hpp"

#include "engine/core/log.hpp"
#include "framework/services/routine_handler.hpp"
#include "framework/store/store_hosts.hpp"
#include "framework/store/store_texts.hpp"

namespace Zorv::AppStore {

namespace {

// The bytes from `offset` on, `count` of them; empty when the page is too short for the window.
std::string_view Window(std::string_view data, std::size_t offset, std::size_t margin) {
    // The guard keeps the unsigned subtraction from wrapping and, as both callers pass a margin
    // above the offset, keeps substr in range. With offset 190000 and margin 210000, a page of
    // 260000 bytes yields bytes 190000 to 239999, so the head and the last 20000 bytes are left
    // out.
    if (data.size() <= margin) return {};
    return data.substr(offset, data.size() - margin);
}

}  // namespace

engine::WebRequestAsyncOperationPtr AccountInfo::LoadMostImportantApp(const std::string& accountID) {
    std::string url;
    if (platform == engine::RuntimePlatform::Android) {
        if (StoreTexts::IsDeveloperPath(accountID)) {
            // A path that already carries a query, such as one ending in ?id=57, is extended with
            // an ampersand; a bare path gets the question mark.
            const char joint = accountID.find('?') == std::string::npos ? '?' : '&';
            url = "https://" + StoreHosts::AndroidStore() + "/" + accountID + joint + "hl=en";
        }
    } else if (StoreTexts::IsStoreId(accountID)) {
        url = "https://" + StoreHosts::IosStore() + "/us/developer/id" + accountID;
    }
    if (url.empty()) {
        engine::Log::Warning("Load Account page refused: the account id fails its check");
        // The callback runs here, before this method returns.
        Finish(std::nullopt);
        return nullptr;
    }
    auto request = engine::WebRequest::Get(url);
    request->SetRequestHeader("User-Agent", StoreHosts::kUserAgent);
    auto operation = request->SendWebRequest();
    RoutineHandler::Start(Await(shared_from_this(), request, operation));
    return operation;
}

// Static, with its owner passed by value: the coroutine frame holds its own copies of the
// pointers, so reader and request stay alive until the page is handled.
engine::Routine AccountInfo::Await(std::shared_ptr<AccountInfo> self, std::shared_ptr<engine::WebRequest> request,
                                   engine::WebRequestAsyncOperationPtr operation) {
    if (!operation) {
        engine::Log::Warning("Load Account page with NULL operation");
        self->Finish(std::nullopt);
        co_return;
    }
    co_yield engine::Yield(operation);
    if (request->result() != engine::WebRequestResult::Success) {
        engine::Log::Warning("Load Account page error:" + StoreTexts::StripControl(request->error()));
        self->Finish(std::nullopt);
        co_return;
    }
    const std::string body = request->downloadHandler().text();
    self->Finish(self->platform == engine::RuntimePlatform::Android ? ParseAndroidAccountPage(body)
                                                                    : ParseiOSAccountPage(body));
}

void AccountInfo::Finish(const std::optional<std::string>& appId) {
    // Taken out before the call, so it runs once and may itself set a new result. The pointer it
    // receives is valid only during the call.
    Result callback = std::move(result);
    result = nullptr;
    if (callback) callback(appId ? &*appId : nullptr);
}

std::optional<std::string> AccountInfo::ParseAndroidAccountPage(std::string_view data) {
    const std::string_view page = Window(data, 190000, 210000);
    static constexpr std::string_view kApp = "<a href=\"/store/apps/details?id=";
    const std::size_t at = page.find(kApp);
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    const std::size_t from = at + kApp.size();
    const std::size_t end = page.find('"', from);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view id = page.substr(from, end - from);
    if (!StoreTexts::IsPackageName(id)) {
        engine::Log::Warning("Load Account page: the app id fails its check");
        return std::nullopt;
    }
    return std::string(id);
}

std::optional<std::string> AccountInfo::ParseiOSAccountPage(std::string_view data) {
    const std::string_view page = Window(data, 15000, 100000);
    const std::string prefix = "https://" + StoreHosts::IosStore() + "/us/app/";
    const std::size_t app = page.find(prefix);
    if (app == std::string_view::npos) return std::nullopt;
    // The page carries this JSON with its quotes escaped as HTML entities, so the id runs up to
    // the next such entity.
    static constexpr std::string_view kTarget = "&quot;targetId&quot;:&quot;";
    const std::size_t at = page.find(kTarget, app + prefix.size());
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at + kTarget.size();
    const std::size_t end = page.find("&quot;", from);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view id = page.substr(from, end - from);
    if (!StoreTexts::IsStoreId(id)) {
        engine::Log::Warning("Load Account page: the app id fails its check");
        return std::nullopt;
    }
    return std::string(id);
}

}  // namespace Zorv::AppStore
