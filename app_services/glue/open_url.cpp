/*
 * Opens the configured address on a click; the override applies only on iOS, and an empty one
 * falls back to URL.
 */
#include "app_services/glue/open_url.hpp"

#include "engine/platform/platform.hpp"
#include "engine/platform/services/url_opener.hpp"

namespace Zorv {

void OpenURL::Click(engine::PointerEventData&) {
    const bool ios = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    engine::UrlOpener::Open(ios && !overrideForIOS.empty() ? overrideForIOS : URL);
}

}  // namespace Zorv
