#pragma once
// Material: the named shader properties of one renderer. Each renderer owns its own material, so
// setting a property changes that renderer alone.
//
//   renderer.material().SetFloat("_OutLineSpreadX", 0.02f);
//   renderer.material().SetColor("_Color", engine::Color::white());
//
// The properties a material knows are fixed when it is made (every renderer's material knows the
// outline effect's `_OutLineSpreadX`, `_OutLineSpreadY` (fractions of the sprite's size) and
// `_Color`). Reading or writing a name it does not know logs an error once per name and reads 0 or
// clear.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/color.hpp"

namespace engine {

class Material {
public:
    // The outline effect's properties: no outline (spread 0), white.
    Material();

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Color value);

    // For renderers whose effect reads more properties.
    void DeclareFloat(std::string name, float initial);
    void DeclareColor(std::string name, Color initial);

private:
    using Value = std::variant<float, Color>;
    const Value* Find(std::string_view name, bool wantColor) const;
    Value* Find(std::string_view name, bool wantColor);

    std::map<std::string, Value, std::less<>> properties_;
};

}  // namespace engine
