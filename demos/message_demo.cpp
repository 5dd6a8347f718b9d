/*
 * Registers a scene builder that places a camera, three sprites and a driver component. When the
 * driver begins, it schedules two timed calls: a service message first, then a warning panel. The
 * panel's form is kept in one function-local static that outlives the scene, and it is read only
 * when the second call fires.
 */
#include "demos/message_demo.hpp"

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/templates.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/localization/localization_manager.hpp"
#include "framework/messages/message_templates.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/messages/warning_panel.hpp"

namespace Zorv {
namespace {

// Built on first use as Update and kept for the life of the process, so a form set once also
// applies to later loads of the scene.
MessageDemoForm& Form() {
    static MessageDemoForm form = MessageDemoForm::Update;
    return form;
}

// Asked at each show, so texts follow the language of that moment; any language but Russian gets
// the English text.
bool Russian() { return LocalizationManager::GetLanguage() == Languages::Language::Russian; }

// Builds the panel by chained setters on what the Show call returns. PleaseWait adds none and
// keeps the text the panel gives itself.
void ShowPanel() {
    const bool ru = Russian();
    switch (Form()) {
        case MessageDemoForm::Update:
            WarningPanel::Show(false)
                .SetTitle(ru ? "Есть новая версия!" : "A new version is here!")
                .SetMessage(ru ? "Обновите игру, чтобы играть в новые уровни."
                               : "Update the game to play the new levels.")
                .SetToggle(ru ? "Больше не спрашивать" : "Do not ask again", nullptr, false)
                .OnAccept(nullptr)
                .OnCancel(nullptr);
            break;
        case MessageDemoForm::PleaseWait: WarningPanel::ShowPleaseWait(false); break;
        case MessageDemoForm::NoConnection:
            WarningPanel::ShowNoConnection(false)
                .SetMessage(ru ? WarningPanel::kTryLaterRussian : WarningPanel::kTryLaterEnglish)
                .OnAccept(nullptr);
            break;
    }
}

// Shows the message, then the panel, on game-time timed calls.
class MessageDemoDriver : public engine::Component {
public:
    void OnBegin() override {
        Invoke("ShowMessage", MessageDemoTiming::kMessageAt, [] {
            ServiceMessage::Show(Russian() ? "Загружаем новые уровни..." : "Loading new levels...",
                                 MessageDemoTiming::kMessageDuration);
        });
        // The message starts at 0.3 s and lasts 2 s, so it ends at 2.3 s; the panel at 2.6 s
        // leaves a 0.3 s gap. Keep kPanelAt above that sum, or the two overlap.
        Invoke("ShowPanel", MessageDemoTiming::kPanelAt, [] { ShowPanel(); });
    }
};

void AddSprite(const char* name, const char* sprite, engine::Vector3 position, float scale) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale({scale, scale, 1.f});
    go.AddComponent<engine::SpriteRenderer>().SetSprite(engine::SpriteLibrary::Load(sprite));
}

void BuildMessageDemo(engine::Scene) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    cameraObject.AddComponent<engine::Camera>().backgroundColor = engine::Color::FromHex("#8FD3FF");

    AddSprite("Planet", "Demo/planet", {-5.f, 1.f, 0.f}, 1.4f);
    AddSprite("Rocket", "Demo/rocket", {5.f, -0.5f, 0.f}, 1.2f);
    AddSprite("Star", "Demo/star", {0.5f, 3.2f, 0.f}, 0.8f);

    engine::GameObject::Create("MessageDemo").AddComponent<MessageDemoDriver>();
}

}  // namespace

void SetMessageDemoForm(MessageDemoForm form) { Form() = form; }

void RegisterMessageDemo() {
    // The check keeps templates that were registered earlier from being registered again.
    if (!engine::Templates::Has(WarningPanel::kTemplatePath)) RegisterMessageTemplates();
    engine::SceneManager::RegisterScene("MessageDemo", BuildMessageDemo);
}

}  // namespace Zorv
