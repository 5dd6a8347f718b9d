#pragma once
// Zorv::Linker: subclasses of framework components that add nothing. A scene builder may put one of
// them on an object in place of its base; they behave exactly as the base does.
//
//   dialog.AddComponent<Zorv::Linker::DialoguePanel>();     // same as Zorv::DialoguePanel
//
// The editor-only settings record has no subclass here: it holds the signing pass phrases of the
// authoring tools and the game never loads it.
#include "framework/base/zorv_settings_data.hpp"
#include "framework/dialogs/canvas_blocker.hpp"
#include "framework/dialogs/dialogue_panel.hpp"
#include "framework/dialogs/pause_panel.hpp"
#include "framework/fade/service_fade.hpp"
#include "framework/layout/alignment.hpp"
#include "framework/layout/smart_aspect_ratio.hpp"
#include "framework/localization/language_text_key.hpp"
#include "framework/localization/sliding_panel.hpp"
#include "framework/menus/quit_menu.hpp"
#include "framework/messages/service_message.hpp"
#include "framework/messages/warning_panel.hpp"
#include "framework/ui/pointer_click_handler.hpp"

namespace Zorv::Linker {

class Alignment : public Zorv::Alignment {};
class CanvasBlocker : public Zorv::CanvasBlocker {};
class DialoguePanel : public Zorv::DialoguePanel {};
class LanguageTextKey : public Zorv::Localization::LanguageTextKey {};
class PausePanel : public Zorv::PausePanel {};
class PointerClickHandler : public Zorv::PointerClickHandler {};
struct ProjectSettingsContainer : public Zorv::ZorvSettingsData {};
class QuitMenu : public Zorv::QuitMenu {};
class ServiceFade : public Zorv::ServiceFade {};
class ServiceMessage : public Zorv::ServiceMessage {};
class SettingsPanel : public Zorv::DialoguePanel {};
class SlidingPanel : public Zorv::Localization::SlidingPanel {};
class SmartAspectRatio : public Zorv::SmartAspectRatio {};
class WarningPanel : public Zorv::WarningPanel {};

// A value type with no behaviour.
struct LinkerWarning {};

}  // namespace Zorv::Linker
