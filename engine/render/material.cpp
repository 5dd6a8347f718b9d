/*
 * Stores named properties, each either a float or a colour, and checks name and type on every read
 * and write. Getters and setters go through Find, which reports a mismatch and returns null; a
 * getter then gives its neutral value and a setter does nothing.
 */
#include "engine/render/material.hpp"

#include <set>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// The set is shared by all materials and keyed by name and problem together, so one name can be
// logged once as unknown and once for each wrong type.
void ReportOnce(std::string_view name, const char* problem) {
    static std::set<std::string, std::less<>> reported;
    std::string key = std::string(name) + "|" + problem;
    if (!reported.insert(key).second) return;
    Log::Error("Material property \"" + std::string(name) + "\" " + problem);
}

}  // namespace

Material::Material() {
    DeclareFloat("_OutLineSpreadX", 0.f);
    DeclareFloat("_OutLineSpreadY", 0.f);
    DeclareColor("_Color", Color::white());
}

// Declaring an existing name again overwrites its value and may change its type, which the setters
// cannot do.
void Material::DeclareFloat(std::string name, float initial) { properties_[std::move(name)] = initial; }

void Material::DeclareColor(std::string name, Color initial) { properties_[std::move(name)] = initial; }

bool Material::HasProperty(std::string_view name) const { return properties_.find(name) != properties_.end(); }

const Material::Value* Material::Find(std::string_view name, bool wantColor) const {
    auto it = properties_.find(name);
    if (it == properties_.end()) {
        ReportOnce(name, "is unknown to this material");
        return nullptr;
    }
    if (std::holds_alternative<Color>(it->second) != wantColor) {
        ReportOnce(name, wantColor ? "is a float, not a colour" : "is a colour, not a float");
        return nullptr;
    }
    return &it->second;
}

Material::Value* Material::Find(std::string_view name, bool wantColor) {
    // Casting const away is valid here because this overload runs on a non-const material.
    return const_cast<Value*>(static_cast<const Material*>(this)->Find(name, wantColor));
}

float Material::GetFloat(std::string_view name) const {
    const Value* v = Find(name, false);
    return v ? std::get<float>(*v) : 0.f;
}

void Material::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, false)) *v = value;
}

Color Material::GetColor(std::string_view name) const {
    const Value* v = Find(name, true);
    return v ? std::get<Color>(*v) : Color::clear();
}

void Material::SetColor(std::string_view name, Color value) {
    if (Value* v = Find(name, true)) *v = value;
}

}  // namespace engine
