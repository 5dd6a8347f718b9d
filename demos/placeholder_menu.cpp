/*
 * Registers two linked scenes, a menu and a second screen, and builds both with one routine. A
 * small description supplies the texts, colours and target scene, and its flag picks the parts
 * that differ: the way back and the pause panel on one side, the quit question, store button and
 * settings on the other. Widgets are created under one canvas root from back to front, so the
 * order of creation decides what covers what.
 */
#include "demos/placeholder_menu.hpp"

#include <string>
#include <vector>

#include "app_services/notifications/notification_builder.hpp"
#include "app_services/scene_loader/go_to_scene_button.hpp"
#include "app_services/glue/pause_button.hpp"
#include "app_services/scene_loader/switch_back_to_scene.hpp"
#include "app_services/glue/settings_dialog.hpp"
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
#include "app_services/devpanel/hidden_information.hpp"
#include "framework/dialogs/dialogue_panel.hpp"
#include "framework/dialogs/pause_panel.hpp"
#include "framework/localization/language_text_key.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/menus/quit_menu.hpp"
#include "framework/scenes/scene_loader_base.hpp"
#include "framework/store/update_app_button.hpp"

namespace Zorv::SceneManagement {
namespace {

using GameDialogs::BuildPausePanel;
using GameDialogs::BuildSettingsDialog;
using GameDialogs::CornerButton;

// What differs between the two scenes. It is filled by position, so a new or moved field means
// changing both initialisers in RegisterPlaceholderScenes. The char pointers are not copied and
// must outlive the build; string literals do.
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

// Both anchors sit on one point, so the size delta is the real size and the position is an offset
// from that point of the parent. Example: anchor {0, 1} with {130, -130} lies 130 right of and 130
// below the top left corner.
engine::RectTransform& Child(const char* name, engine::Transform& parent, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size) {
    auto& rt = engine::RectTransform::Create(name, &parent);
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// A label by key: the scene's text is the default, shown until a table is loaded.
engine::Text& AddLabel(engine::RectTransform& rt, const char* key, const std::string& text, int size,
                       engine::Color colour) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.font = "DejaVuSans-Bold";
    label.fontSize = size;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = colour;
    // The key goes on the same object as the Text, next to the default text set above.
    rt.gameObject().AddComponent<Localization::LanguageTextKey>().text_key = key;
    return label;
}

// The update button (top left; shown only while the store offers a newer version) and tomorrow's
// "come back" notification at 10:00.
void AddStoreAndNotification(engine::RectTransform& root) {
    auto& updateRt = Child("UpdateButton", root, {0.f, 1.f}, {130.f, -130.f}, {180.f, 180.f});
    auto& updateImage = updateRt.gameObject().AddComponent<engine::Image>();
    updateImage.sprite = engine::SpriteLibrary::Load("UI/update");
    updateImage.preserveAspect = true;
    updateRt.gameObject().AddComponent<UpdateAppButton>();

    auto& notify = engine::GameObject::Create("ComeBackTomorrow").AddComponent<NotificationBuilder>();
    notify.info.targetTime = 600;  // minutes after midnight
    notify.localizedText = {{10, "StarPort", "Come back tomorrow: new flights are waiting!"},
                            {30, "StarPort", "Возвращайся завтра: тебя ждут новые полёты!"}};
}

// Runs on each load of either scene. The look is a temporary of the calling builder, so whatever
// must last beyond this call, such as the click handler's target, has to be copied out of it.
void BuildMenu(const MenuLook& look) {
    auto& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex(look.background);

    // Without an event system in the scene, the buttons below would get no clicks.
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();

    engine::Canvas& canvas = engine::Canvas::Create("Canvas");
    canvas.AddScaler();
    engine::RectTransform& root = canvas.rectTransform();

    // Created first under the root, so the widgets added later are drawn over it.
    auto& background = engine::RectTransform::Create("Background", &root);
    background.StretchToParent();
    background.gameObject().AddComponent<engine::Image>().color = engine::Color::FromHex(look.background);

    auto& title = Child("Title", root, {0.5f, 1.f}, {0.f, -220.f}, {1400.f, 200.f});
    AddLabel(title, look.titleKey, look.title, 96, engine::Color::FromHex("#24304F"));
    // Testers reach the developer panel by tapping the title six times.
    title.gameObject().AddComponent<Zorv::HiddenInformation>();

    auto& buttonRt = Child("Button", root, {0.5f, 0.5f}, {0.f, -120.f}, {720.f, 260.f});
    auto& image = buttonRt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    // Sliced drawing keeps the 40-unit borders unstretched, so the rounded corners hold their
    // shape although the button is 720 by 260.
    image.type = engine::ImageType::Sliced;
    image.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    image.color = engine::Color::FromHex(look.buttonColour);
    auto& button = buttonRt.gameObject().AddComponent<engine::Button>();
    // A copy of the scene name for the click handler, which runs long after the look is gone.
    std::string next = look.next;
    // The way back leaves onClick alone and hands the target to two components, one on the button
    // and one on the root; the menu's button switches scenes through its own handler.
    if (look.wayBack) {
        buttonRt.gameObject().AddComponent<GoToSceneButton>().safeTarget = next;
        root.gameObject().AddComponent<SwitchBackToScene>().sceneName = next;
    } else {
        // The handler holds the name by value and is bound to the button it belongs to.
        button.onClick +=
            engine::Delegate<void()>::Bound(&button, [next] { SceneLoaderBase::SwitchToScene(next, -1.f); });
    }
    auto& label = engine::RectTransform::Create("Label", &buttonRt);
    label.StretchToParent();
    AddLabel(label, look.buttonKey, look.buttonLabel, 88, engine::Color::FromHex("#24304F"));

    // The language button, bottom right: steps to the next available language.
    auto& languageRt = Child("LanguageButton", root, {1.f, 0.f}, {-260.f, 130.f}, {440.f, 170.f});
    auto& languageImage = languageRt.gameObject().AddComponent<engine::Image>();
    languageImage.sprite = engine::SpriteLibrary::Load("UI/rounded_panel");
    languageImage.type = engine::ImageType::Sliced;
    languageImage.border = engine::Vector4(40.f, 40.f, 40.f, 40.f);
    languageImage.color = engine::Color::FromHex("#FFFFFF");
    auto& languageButton = languageRt.gameObject().AddComponent<engine::Button>();
    // The next language is worked out at each click, so repeated clicks keep stepping on from the
    // current one.
    languageButton.onClick += engine::Delegate<void()>::Bound(
        &languageButton, [] { Languages::SetLanguage(Languages::GetNextLanguage()); });
    auto& languageLabel = engine::RectTransform::Create("Label", &languageRt);
    languageLabel.StretchToParent();
    AddLabel(languageLabel, "language_btn", "English", 64, engine::Color::FromHex("#24304F"));

    // Both branches put a corner button at the same top right spot, offset {-130, -130}; only one
    // branch runs per scene, so they never collide.
    if (look.wayBack) {
        // The second scene: a pause button at the top right and the pause panel it opens.
        auto& pause = CornerButton(root, "PauseButton", "UI/pause", "#FFC83D", {-130.f, -130.f});
        pause.gameObject().AddComponent<PauseButton>().pause = true;
        // After the button, so the open panel's blocker covers it; the back key leads to the menu.
        BuildPausePanel(root, false);
    } else {
        // The menu: Escape asks whether to quit; the gear at the top right opens the settings.
        root.gameObject().AddComponent<QuitMenu>();
        AddStoreAndNotification(root);
        engine::Button& gear = CornerButton(root, "SettingsButton", "UI/gear", "#FFFFFF", {-130.f, -130.f});
        DialoguePanel& settings = BuildSettingsDialog(root);  // above the gear, so its blocker covers it
        // Connected last because the handler needs the dialog, which has to be created after the
        // gear.
        gear.onClick += engine::Delegate<void()>(&settings, &DialoguePanel::TogglePannel);
    }
}

}  // namespace

// Links the scenes by name: the menu leads to kPlaceholderSecondScene, and that one leads back to
// menuScene. Nothing is built here; the builders run when a scene is loaded.
void RegisterPlaceholderScenes(const std::string& menuScene) {
    engine::SceneManager::RegisterScene(menuScene, [](engine::Scene) {
        // Seven values are given, so wayBack keeps its default of false and this becomes the menu
        // variant.
        BuildMenu({"menu_title", "Starport", "play_btn", "Play ▶", "#8FD3FF", "#FFC83D", kPlaceholderSecondScene});
    });
    // The menu's name is captured by value, since the reference parameter may be gone by the time
    // this scene loads.
    engine::SceneManager::RegisterScene(kPlaceholderSecondScene, [menuScene](engine::Scene) {
        // The trailing true sets wayBack, which makes menuScene the target of both the button and
        // the back key.
        BuildMenu({"second_title", "Second screen", "back_btn", "◀ Back", "#B9E8A6", "#FF8C42", menuScene, true});
    });
}

}  // namespace Zorv::SceneManagement
