#pragma once
// Zorv::AppStore::AccountInfo: finds the first app listed on a developer's store page (the one the
// store shows as the developer's most important). A reader serves one request and must be owned by
// a shared_ptr (Create), which the running request keeps alive.
//
//   auto reader = AccountInfo::Create(RuntimePlatform::Android, [](const std::string* id) { ... });
//   reader->LoadMostImportantApp("store/apps/dev?id=5700000000000000000");
//
// The callback gets the app id, or null: for a failed request, a page too short for its window
// (under 210000 bytes on Android, 100000 on iOS), no app found, or an id that fails its check (a
// package name on Android, digits on iOS). An account id that fails its own check (a developer path
// on Android, digits on iOS) is refused before any request: a warning and the callback with null.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/web_request.hpp"
#include "engine/platform/platform.hpp"
#include "engine/routine/routine.hpp"

namespace Zorv::AppStore {

class AccountInfo : public std::enable_shared_from_this<AccountInfo> {
public:
    using Result = std::function<void(const std::string* appId)>;

    AccountInfo(engine::RuntimePlatform platform, Result result) : result(std::move(result)), platform(platform) {}
    static std::shared_ptr<AccountInfo> Create(engine::RuntimePlatform platform, Result result) {
        return std::make_shared<AccountInfo>(platform, std::move(result));
    }

    Result result;
    engine::RuntimePlatform platform;

    // The started request, or null when the account id was refused.
    engine::WebRequestAsyncOperationPtr LoadMostImportantApp(const std::string& accountID);

    // The page parsers; nullopt when no (valid) id is found.
    static std::optional<std::string> ParseAndroidAccountPage(std::string_view data);
    static std::optional<std::string> ParseiOSAccountPage(std::string_view data);

private:
    static engine::Routine Await(std::shared_ptr<AccountInfo> self, std::shared_ptr<engine::WebRequest> request,
                                 engine::WebRequestAsyncOperationPtr operation);
    void Finish(const std::optional<std::string>& appId);
};

}  // namespace Zorv::AppStore
