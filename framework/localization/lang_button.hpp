#pragma once
// Zorv::Localization::LangButton: the settings button that shows the current language: its icon on
// the button's image and the language's own name ("Язык: Русский") on language_text. It follows
// every language switch. With fewer than two available languages the whole language setting
// (parentSettings) is hidden.
//
//   auto& button = languageButton.AddComponent<Zorv::Localization::LangButton>();   // image first
//   button.lang_array = {SpriteLibrary::Load("Languages/English"), ...};              // named icons
//
// Icons are matched to languages by their sprite names (member names, any case). SpawnToggles
// builds one toggle per icon from toggle_template under toggles_parrent (an authoring step that
// scene builders call). Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"
#include "framework/localization/languages.hpp"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Zorv::Localization {

class LangButton : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> lang_array;
    std::map<Languages::Language, int> lang_icons;
    engine::Ref<engine::Image> img;
    engine::Ref<engine::GameObject> parentSettings;
    engine::Ref<engine::Transform> toggles_parrent;
    engine::Ref<engine::GameObject> toggle_template;
    engine::Ref<engine::Text> language_text;

    void SetSprite(Languages::Language lang);
    // The language's icon, or null (logged) when there is none.
    std::shared_ptr<engine::Sprite> GetLangSprite(Languages::Language lang);
    static std::string GetLangText(Languages::Language lang);
    engine::Image* GetButtonImage() const { return img.get(); }
    void SpawnToggles();

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void ParseIcons();
    bool parsed_ = false;
};

}  // namespace Zorv::Localization
