/*
 * Builds the service message as three nested rectangles, strip, pill and text, and puts the view
 * component on the outermost one. Because the view sits on the root, ServiceMessage can hide or
 * move the whole message through its own object and transform.
 */
#include "framework/messages/service_message_view.hpp"

#include "engine/math/vector4.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/messages/message_style.hpp"

namespace Zorv {

engine::GameObject& BuildServiceMessageTemplate() {
    engine::RectTransform& root = engine::RectTransform::Create(ServiceMessage::kTemplatePath);
    root.gameObject().layer = MessageStyle::kUiLayer;
    root.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    root.SetPivot({0.5f, 0.f});
    // Both anchors are the same point, so the size delta is the full size of the strip.
    root.SetSizeDelta({1280.f, 200.f});
    root.SetAnchoredPosition({0.f, 0.f});

    engine::RectTransform& pill = engine::RectTransform::Create("Back", &root);
    pill.gameObject().layer = MessageStyle::kUiLayer;
    pill.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // The pill stretches with the strip, and the insets leave 1280 - 80 by 200 - 80, that is 1200
    // x 120 units.
    pill.SetOffsetMin({40.f, 40.f});
    pill.SetOffsetMax({-40.f, -40.f});
    engine::Image& back = pill.gameObject().AddComponent<engine::Image>();
    back.sprite = engine::SpriteLibrary::Load("Framework/message_pill");
    back.type = engine::ImageType::Sliced;
    back.border = engine::Vector4(60.f, 60.f, 60.f, 60.f);
    // A notice, not a control: taps go through to the game.
    back.raycastTarget = false;

    engine::RectTransform& line = engine::RectTransform::Create("Text", &pill);
    line.gameObject().layer = MessageStyle::kUiLayer;
    line.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // Inside the pill this leaves 1088 x 104 units for the text, clear of the rounded ends.
    line.SetOffsetMin({56.f, 8.f});
    line.SetOffsetMax({-56.f, -8.f});
    engine::Text& text = line.gameObject().AddComponent<engine::Text>();
    text.font = MessageStyle::kBoldFont;
    text.fontSize = 44;
    text.color = engine::Color::white();
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    text.resizeTextForBestFit = true;
    text.resizeTextMaxSize = 44;
    text.resizeTextMinSize = MessageStyle::kMinTextSize;

    ServiceMessageView& view = root.gameObject().AddComponent<ServiceMessageView>();
    // ServiceMessage writes text and alignment through this reference; left null, its setters
    // would skip the change.
    view.message = &text;
    return root.gameObject();
}

}  // namespace Zorv
