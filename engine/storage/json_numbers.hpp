#pragma once
// Whole numbers out of parsed JSON, checked. nlohmann's get<int>() casts whatever number it finds,
// and a fraction or a number beyond the type (1e20 into an int) is then undefined; the readers of
// files and texts from outside take their whole numbers through this instead.
//
//   int id = engine::JsonWholeNumber<int>(entry, "id");                       // required
//   auto every = engine::JsonWholeNumber<std::int64_t>(entry, "repeatMs", 0); // 0 when absent
//
// Throws std::out_of_range naming the key when the member is missing (and has no default), is not
// a whole number, or does not fit T.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

template <class T>
T JsonWholeNumber(const nlohmann::json& object, const char* key, std::optional<T> missing = std::nullopt) {
    const auto it = object.is_object() ? object.find(key) : object.end();
    if (it == object.end()) {
        if (missing) return *missing;
        throw std::out_of_range(std::string("no \"") + key + "\"");
    }
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(value);
    } else if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        if (value >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
            value <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            return static_cast<T>(value);
    }
    throw std::out_of_range(std::string("\"") + key + "\" is not a whole number in range");
}

}  // namespace engine
