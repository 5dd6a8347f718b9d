#include "demos/audio_demo.hpp"

#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace app {
namespace {

using namespace engine;

// Plays the greeting once, then the click in a steady rhythm.
class SoundBoard : public Component {
public:
    void OnBegin() override {
        voice_ = &gameObject().AddComponent<AudioSource>(
            AudioSourceDef{.clip = AudioClips::Load("MultiLanguage/English/Great job"), .playOnAwake = false});
        voice_->Play();
        effects_ = &gameObject().AddComponent<AudioSource>(AudioSourceDef{.playOnAwake = false});
        click_ = AudioClips::Load("Button - Click");
        InvokeRepeating("Click", 1.5f, 1.5f, [this] {
            if (click_) effects_->PlayOneShot(click_, 0.8f);
        });
    }

private:
    AudioSource* voice_ = nullptr;
    AudioSource* effects_ = nullptr;
    AudioClipPtr click_;
};

void BuildAudioDemo(Scene) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0.f, 0.f, -10.f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = Color::FromHex("#1B2A5B");
    camera.SetOrthographicSize(5.f);
    cameraObject.AddComponent<AudioListener>();

    GameObject& rocket = GameObject::Create("Rocket");
    rocket.transform().SetLocalScale({2.f, 2.f, 1.f});
    rocket.AddComponent<SpriteRenderer>().SetSprite(SpriteLibrary::Load("Demo/rocket"));

    GameObject& music = GameObject::Create("Music");
    music.AddComponent<AudioSource>(
        AudioSourceDef{.clip = AudioClips::Load("Music - Menu"), .volume = 0.3f, .loop = true});

    GameObject::Create("SoundBoard").AddComponent<SoundBoard>();
}

}  // namespace

void RegisterAudioDemo() { SceneManager::RegisterScene("AudioDemo", BuildAudioDemo); }

}  // namespace app
