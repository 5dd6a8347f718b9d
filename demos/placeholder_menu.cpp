#include "demos/placeholder_menu.hpp"

#include <string>
#include <vector>

#include "app_services/scene_loader/go_to_scene_button.hpp"
#include "app_services/scene_loader/switch_back_to_scene.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/scenes/scene_loader_base.hpp"

namespace Zorv::SceneManagement {
namespace {

struct MenuLook {
    const char* titleKey;
    const char* title;
    const char* buttonKey;
    const char* buttonLabel;
    const char* background;
    const char* buttonColour;
    std::string next;
    bool wayBack = false;  // the button is a scene button to the menu, and the back key leads there
};

// Shows each label's text by key and refreshes them whenever the language or its table changes.
class LocalizedLabels : public engine::Component {
public:
    struct Label {
        engine::Ref<engine::Text> text;
        std::string key;
        std::string fallback;
    };
    using Handler = Zorv::SafeEvent<void(Languages::Language)>::Handler;

    void Add(engine::Text& text, std::string key, std::string fallback) {
        labels.push_back({engine::Ref<engine::Text>(&text), std::move(key), std::move(fallback)});
        Refresh();
    }
    // Until a table is loaded (a scene built before start-up ends) the English text stands.
    void Refresh() {
        const bool table = Zorv::LocalizationManager::localization_text() != nullptr;
        for (Label& label : labels) {
            if (!label.text) continue;
            label.text->text = table ? Zorv::LocalizationManager::GetString(label.key, label.fallback) : label.fallback;
        }
    }

    std::vector<Label> labels;

protected:
    void OnActivate() override {
        Zorv::LocalizationManager::OnLanguageLoaded += Handler(this, &LocalizedLabels::OnLanguage);
        Zorv::LocalizationManager::OnLanguageTextLoaded += Handler(this, &LocalizedLabels::OnLanguage);
        Refresh();
    }
    void OnDeactivate() override {
        Zorv::LocalizationManager::OnLanguageLoaded -= Handler(this, &LocalizedLabels::OnLanguage);
        Zorv::LocalizationManager::OnLanguageTextLoaded -= Handler(this, &LocalizedLabels::OnLanguage);
    }

private:
    void OnLanguage(Languages::Language) { Refresh(); }
};

engine::RectTransform& Child(const char* name, engine::Transform& parent, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size) {
    auto& rt = engine::RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

engine::Text& AddLabel(engine::RectTransform& rt, const std::string& text, int size, engine::Color colour) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.font = "DejaVuSans-Bold";
    label.fontSize = size;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = colour;
    return label;
}

void BuildMenu(const MenuLook& look) {
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex(look.background);

    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    engine::RectTransform& root = canvas.rectTransform();

    auto& background = engine::RectTransform::Create("Background", &root);
    background.StretchToParent();
    background.gameObject().AddComponent<engine::Image>().color = engine::Color::FromHex(look.background);

    auto& texts = canvas.gameObject().AddComponent<LocalizedLabels>();
    auto& title = Child("Title", root, {0.5f, 1.f}, {0.f, -220.f}, {1400.f, 200.f});
    texts.Add(AddLabel(title, look.title, 96, engine::Color::FromHex("#24304F")), look.titleKey, look.title);

    auto& buttonRt = Child("Button", root, {0.5f, 0.5f}, {0.f, -120.f}, {720.f, 260.f});
    auto& image = buttonRt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    image.type = engine::ImageType::Sliced;
    image.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    image.color = engine::Color::FromHex(look.buttonColour);
    auto& button = buttonRt.gameObject().AddComponent<engine::Button>();
    std::string next = look.next;
    if (look.wayBack) {
        buttonRt.gameObject().AddComponent<GoToSceneButton>().safeTarget = next;
        root.gameObject().AddComponent<SwitchBackToScene>().sceneName = next;
    } else {
        button.onClick +=
            engine::Delegate<void()>::Bound(&button, [next] { SceneLoaderBase::SwitchToScene(next, -1.f); });
    }
    auto& label = engine::RectTransform::Create("Label", &buttonRt);
    label.StretchToParent();
    texts.Add(AddLabel(label, look.buttonLabel, 88, engine::Color::FromHex("#24304F")), look.buttonKey,
              look.buttonLabel);

    // The language button, bottom right: steps to the next available language.
    auto& languageRt = Child("LanguageButton", root, {1.f, 0.f}, {-260.f, 130.f}, {440.f, 170.f});
    auto& languageImage = languageRt.gameObject().AddComponent<engine::Image>();
    languageImage.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    languageImage.type = engine::ImageType::Sliced;
    languageImage.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    languageImage.color = engine::Color::FromHex("#FFFFFF");
    auto& languageButton = languageRt.gameObject().AddComponent<engine::Button>();
    languageButton.onClick += engine::Delegate<void()>::Bound(
        &languageButton, [] { Languages::SetLanguage(Languages::GetNextLanguage()); });
    auto& languageLabel = engine::RectTransform::Create("Label", &languageRt);
    languageLabel.StretchToParent();
    texts.Add(AddLabel(languageLabel, "English", 64, engine::Color::FromHex("#24304F")), "language_btn", "English");
}

}  // namespace

void RegisterPlaceholderScenes(const std::string& menuScene) {
    engine::SceneManager::RegisterScene(menuScene, [](engine::Scene) {
        BuildMenu({"menu_title", "Starport", "play_btn", "Play ▶", "#8FD3FF", "#FFC83D", kPlaceholderSecondScene});
    });
    engine::SceneManager::RegisterScene(kPlaceholderSecondScene, [menuScene](engine::Scene) {
        BuildMenu({"second_title", "Second screen", "back_btn", "◀ Back", "#B9E8A6", "#FF8C42", menuScene, true});
    });
}

}  // namespace Zorv::SceneManagement
