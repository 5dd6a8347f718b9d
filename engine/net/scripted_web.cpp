/*
 * Keeps one process-wide script of canned replies and a log of the requests made against it. Reply
 * fills the table, Answer logs a request and copies out the best match, and Reset swaps in a fresh
 * Script, which empties both lists and turns the script off in one step.
 */
#include "engine/net/scripted_web.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

struct Script {
    bool enabled = false;
    std::vector<std::pair<std::string, ScriptedReply>> replies;
    std::vector<ScriptedRequest> requests;
};

Script& GetScript() {
    static Script script;
    return script;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string ScriptedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return {};
}

void ScriptedWeb::Enable() { GetScript().enabled = true; }
void ScriptedWeb::Disable() { GetScript().enabled = false; }
bool ScriptedWeb::enabled() { return GetScript().enabled; }

// A key given twice has its reply replaced in place, so keys stay unique and the latest reply
// counts.
void ScriptedWeb::Reply(std::string urlOrPrefix, ScriptedReply reply) {
    auto& replies = GetScript().replies;
    for (auto& [key, existing] : replies) {
        if (key == urlOrPrefix) {
            existing = std::move(reply);
            return;
        }
    }
    replies.emplace_back(std::move(urlOrPrefix), std::move(reply));
}

const std::vector<ScriptedRequest>& ScriptedWeb::requests() { return GetScript().requests; }

void ScriptedWeb::Reset() { GetScript() = Script{}; }

bool ScriptedWeb::Answer(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                         ScriptedReply& reply) {
    Script& script = GetScript();
    // Logged before the lookup, so a request that finds no reply still shows up in requests().
    script.requests.push_back({url, headers});
    const ScriptedReply* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [key, candidate] : script.replies) {
        if (key == url) {
            best = &candidate;
            break;
        }
        // For "abc", key "ab*" scores 3 and beats "a*" with 2, whatever their order; an exact key
        // ends the search at once. A lone "*" has an empty prefix, so it matches any address but
        // loses to a longer one.
        if (!key.empty() && key.back() == '*') {
            const std::string_view prefix(key.data(), key.size() - 1);
            if (std::string_view(url).starts_with(prefix) && (!best || prefix.size() + 1 > bestLength)) {
                best = &candidate;
                bestLength = prefix.size() + 1;
            }
        }
    }
    if (!best) return false;
    reply = *best;
    return true;
}

}  // namespace engine
