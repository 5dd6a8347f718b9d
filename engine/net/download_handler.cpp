/*
 * Copies the stored body out as text, skipping the three-byte UTF-8 mark if it comes first.
 */
#include "engine/net/download_handler.hpp"

#include <string_view>

namespace engine {

std::string DownloadHandler::text() const {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (std::string_view(body_).starts_with(kByteOrderMark)) return body_.substr(kByteOrderMark.size());
    return body_;
}

}  // namespace engine
