#pragma once
// Resource templates: object trees registered under a resource path ("FadeScreen",
// "FingerTutorial/Templates/FingerTemplate"). A template is built once, on first load, and kept
// inactive outside every scene; Instantiate copies it, and changes made to it show in later copies.
// A missing template reads as none.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Builds the template's root (and its children) and returns the root.
using TemplateBuilder = std::function<GameObject&()>;

class Templates {
public:
    static void Register(std::string path, TemplateBuilder builder);
    static bool Has(std::string_view path);
    // The kept template, built on first use; null when none is registered under the path.
    static GameObject* Load(std::string_view path);
    // Every template under a folder prefix ("Effects" finds "Effects/Star"), in path order.
    static std::vector<GameObject*> LoadAll(std::string_view folder);
    static std::vector<std::string> Paths(std::string_view folder);
    // Forgets every registered template (tests start each case from an empty registry).
    static void Clear();
};

}  // namespace engine
