#pragma once
// Zorv::IFadeCallbackReceiver: a listener of the screen fade (service_fade.hpp). Register it with
// ServiceFade::AddReceiver and remove it with RemoveReceiver before it goes away; a receiver that is
// also an engine object (a component) is dropped with a warning once it has been torn down.
//
//   class BannerHider : public engine::Component, public Zorv::IFadeCallbackReceiver {
//       void OnScreenBeganToGetDark() override { HideBanner(); }
//       void OnScreenBecameFullyVisible() override { ShowBanner(); }
//   };
//
// Equals decides whether two registrations are the same receiver (by default: the same object).
namespace Zorv {

class IFadeCallbackReceiver {
public:
    virtual ~IFadeCallbackReceiver() = default;

    // The screen is about to be covered.
    virtual void OnScreenBeganToGetDark() = 0;
    // The overlay is gone and the scene is fully visible.
    virtual void OnScreenBecameFullyVisible() = 0;

    virtual bool Equals(const IFadeCallbackReceiver& other) const { return this == &other; }
};

}  // namespace Zorv
