#pragma once
// The message demo scene "MessageDemo": the bright demo sky with a planet, a rocket and a star,
// first a service message at the bottom of the screen, then a warning panel over the dimmed
// scene, in the current language (Russian or English). At the headless 60 frames per second:
//   frames   0- 18  the scene alone
//   frames  18-138  the service message (shown for 2 game seconds)
//   frames 156-     the warning panel (its "Show" animation takes 0.4 s, settled from frame 185)
//
//   Zorv::RegisterMessageTemplates();  Zorv::RegisterMessageDemo();   // with the other registrations
//   // app --headless --scene MessageDemo --frames 200 --screenshot /tmp/panel.png
//
// The panel's form is chosen before the scene loads (the update question by default).
namespace Zorv {

enum class MessageDemoForm {
    Update,        // title, text, check box, accept and cancel
    PleaseWait,    // localized please-wait text with the endless progress ring
    NoConnection,  // the blinking "Nointernet" picture with a try-later text and accept
};

void RegisterMessageDemo();
void SetMessageDemoForm(MessageDemoForm form);

struct MessageDemoTiming {
    static constexpr float kMessageAt = 0.3f;        // game seconds
    static constexpr float kMessageDuration = 2.f;   // game seconds
    static constexpr float kPanelAt = 2.6f;          // game seconds
};

}  // namespace Zorv
