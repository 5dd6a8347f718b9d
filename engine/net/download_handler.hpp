#pragma once
// DownloadHandler: the body of a web reply as the request received it. text() is the body as UTF-8
// text (a leading byte-order mark is left out); data() is the same bytes untouched. Both are empty
// until the request is done, and stay empty when it failed on the way (connection, timeout, size
// cap); an HTTP error reply (404...) keeps the body the server sent with it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class DownloadHandler {
public:
    std::string text() const;
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    std::size_t size() const { return body_.size(); }
    bool empty() const { return body_.empty(); }

    // --- owner side (the request fills it) ---
    void Append(const char* bytes, std::size_t count) { body_.append(bytes, count); }
    void Clear() {
        body_.clear();
        body_.shrink_to_fit();
    }

private:
    std::string body_;
};

}  // namespace engine
