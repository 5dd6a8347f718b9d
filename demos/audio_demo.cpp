/*
 * Builds the audio scene in code: a camera with the listener, an event system and a canvas holding
 * a row of toggles above a row of buttons. Child places a rectangle, AddImage gives it a picture,
 * Tile joins the two, and SettingsToggle and SoundButton put the behaviour on a tile. Music and
 * the spoken greeting come from a board component created last, while the buttons call
 * AudioController themselves when clicked.
 */
#include "demos/audio_demo.hpp"

#include "app_services/audio/audio_controller.hpp"
#include "app_services/audio/audio_toggle.hpp"
#include "app_services/audio/button_click_sound.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/routine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toggle.hpp"

namespace app {
namespace {

using namespace engine;
using Zorv::AudioController;
using Zorv::Audio::AudioToggle;

// In canvas units: the toggles stand 280 apart, so tiles of 220 leave gaps of 60 and the five span
// 1340 of the shelf's 1500.
constexpr Vector2 kTileSize{220.f, 220.f};
constexpr Vector2 kButtonSize{300.f, 300.f};

// Music from the start, then the instruction once the scene has settled.
class AudioDemoBoard : public Component {
public:
    void OnBegin() override {
        AudioController::PlayMusic("Music - Menu", 1.f, true);
        StartRoutine(Greet());
    }

private:
    // Static, so the suspended routine holds no pointer to the board; the wait pauses only this
    // routine, not the frames.
    static Routine Greet() {
        co_yield WaitForSeconds{0.6f};
        AudioController::PlayVoice("Tap a picture");
    }
};

Image& AddImage(RectTransform& rt, const char* sprite, Color color) {
    auto& image = rt.gameObject().AddComponent<Image>();
    // A null name is allowed and leaves a plain area in the given colour.
    if (sprite) image.sprite = SpriteLibrary::Load(sprite);
    image.color = color;
    return image;
}

RectTransform& Child(const char* name, Transform& parent, Vector2 position, Vector2 size) {
    auto& rt = RectTransform::Create(name, &parent);
    // Both anchors sit at the parent's centre, so the size delta is the actual size and the
    // position is an offset from that centre, whatever the parent's size.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

// A rounded tile in `colour` with a picture on it.
RectTransform& Tile(const char* name, Transform& parent, Vector2 position, Vector2 size, const char* colour,
                    const char* icon) {
    auto& tile = Child(name, parent, position, size);
    Image& back = AddImage(tile, "UI/rounded_panel", Color::FromHex(colour));
    // Nine-slice drawing keeps the 40-unit corners in shape while the middle stretches, so the
    // same sprite serves the square tiles and the wide shelf.
    back.type = ImageType::Sliced;
    back.border = Vector4(40.f, 40.f, 40.f, 40.f);
    auto& picture = Child("Picture", tile, {0.f, 0.f}, size * 0.78f);
    AddImage(picture, icon, Color::white()).preserveAspect = true;
    // The picture lets pointer hits through to the tile's back image, on the object that carries
    // the Toggle or Button.
    picture.gameObject().GetComponent<Image>()->raycastTarget = false;
    return tile;
}

// A settings toggle: the tile is the toggle, the red slash its "on" (switched off) mark.
void SettingsToggle(Transform& row, float x, AudioToggle::Toggles type, const char* icon) {
    auto& tile = Tile("Toggle", row, {x, 0.f}, kTileSize, "#FFFFFF", icon);
    auto& toggle = tile.gameObject().AddComponent<Toggle>();
    auto& slash = Child("Off", tile, {0.f, 0.f}, kTileSize * 0.9f);
    Image& mark = AddImage(slash, "Audio/off", Color::white());
    mark.raycastTarget = false;
    toggle.graphic = &mark;
    // Starts with the slash hidden and raises no change event, before AudioToggle is attached to
    // the object.
    toggle.SetIsOnWithoutNotify(false);
    tile.gameObject().AddComponent<Zorv::ButtonClickSound>();
    tile.gameObject().AddComponent<AudioToggle>(type);
}

template <class OnClick>
void SoundButton(Transform& row, float x, const char* colour, const char* icon, OnClick onClick) {
    auto& tile = Tile("Button", row, {x, 0.f}, kButtonSize, colour, icon);
    auto& button = tile.gameObject().AddComponent<Button>();
    button.onClick += Delegate<void()>::Lambda(onClick);
    tile.gameObject().AddComponent<Zorv::ButtonClickSound>();
}

void BuildAudioDemo(Scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromHex("#1B2A5B");
    camera.SetOrthographicSize(5.f);
    cameraObject.AddComponent<AudioListener>();

    GameObject::Create("EventSystem").AddComponent<EventSystem>();
    Canvas& canvas = Canvas::Create("Canvas");
    canvas.AddScaler();
    RectTransform& root = canvas.rectTransform();

    auto& settings = Child("Settings", root, {0.f, 250.f}, {1500.f, 300.f});
    Image& shelf = AddImage(settings, "UI/rounded_panel", Color::FromHex("#101838"));
    shelf.type = ImageType::Sliced;
    shelf.border = Vector4(40.f, 40.f, 40.f, 40.f);
    using T = AudioToggle::Toggles;
    SettingsToggle(settings, -560.f, T::Sounds, "Audio/speaker");
    SettingsToggle(settings, -280.f, T::Music, "Audio/music");
    SettingsToggle(settings, 0.f, T::Voice, "Audio/voice");
    SettingsToggle(settings, 280.f, T::FX, "Audio/effects");
    SettingsToggle(settings, 560.f, T::Vibro, "Audio/vibration");

    // Three buttons of 300 at 420 apart span 1140 of this row's 1300; the row itself has no image.
    auto& buttons = Child("Buttons", root, {0.f, -230.f}, {1300.f, 340.f});
    SoundButton(buttons, -420.f, "#FF8C42", "Audio/voice", [] { AudioController::PlayVoice("Great job"); });
    SoundButton(buttons, 0.f, "#8E6CEF", "Audio/stars", [] {
        // The strings play in order: a twinkle, 0.25 s of silence, a second twinkle, another 0.25
        // s, then the star sound.
        AudioController::Play("Twinkle", "||0.25", "Twinkle", "||0.25", "Star").Start();
    });
    SoundButton(buttons, 420.f, "#2BB5A8", "Demo/rocket", [] {
        AudioController::Play("Lets fly", "||0.3", "Whoosh").Group(Zorv::Audio::AudioGroupSettings::VOICE).Start();
    });

    GameObject::Create("AudioDemoBoard").AddComponent<AudioDemoBoard>();
}

}  // namespace

void RegisterAudioDemo() { SceneManager::RegisterScene("AudioDemo", BuildAudioDemo); }

}  // namespace app
