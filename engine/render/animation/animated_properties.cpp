/*
 * Keeps one process-wide table from property name to a list of setters, filled through Register
 * and read by Write on each sampled float value. Several component types may share a name, so a
 * write tries every setter in the list.
 */
#include "engine/render/animation/animated_properties.hpp"

#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

std::unordered_map<std::string, std::vector<AnimatedProperties::Writer>>& Writers() {
    static std::unordered_map<std::string, std::vector<AnimatedProperties::Writer>> writers;
    return writers;
}

}  // namespace

void AnimatedProperties::AddWriter(std::string name, Writer writer) { Writers()[std::move(name)].push_back(std::move(writer)); }

bool AnimatedProperties::IsRegistered(std::string_view name) { return Writers().count(std::string(name)) > 0; }

bool AnimatedProperties::Write(GameObject& object, std::string_view name, float value) {
    auto it = Writers().find(std::string(name));
    if (it == Writers().end()) {
        // Without this set, a bad name would log again on every sampled frame.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second)
            Log::Error("Animated property \"" + std::string(name) + "\" is not registered; its track is ignored");
        return false;
    }
    bool wrote = false;
    // A setter may register more writers; walk a copy.
    std::vector<Writer> writers = it->second;
    // The call stands left of the || so that it runs even after an earlier writer succeeded.
    for (const Writer& writer : writers) wrote = writer(object, value) || wrote;
    return wrote;
}

void AnimatedProperties::Clear() { Writers().clear(); }

}  // namespace engine
