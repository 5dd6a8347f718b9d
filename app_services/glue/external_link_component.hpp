#pragma once
// Zorv::ExternalLinkComponent (obsolete: new link buttons join the ordered views themselves): a
// scene object that leaves the game for a web page and must give way to dialogs above it. While
// active it is registered with Zorv::ExternalLinksManager; the stack's answers arrive as Show,
// which raises OnExternalLinkShow or OnExternalLinkHide for the scene to act on.
#include "engine/core/component.hpp"
#include "engine/core/scene_event.hpp"
#include "framework/menus/external_links_manager.hpp"

namespace Zorv {

class ExternalLinkComponent : public engine::Component, public IExternalLink {
public:
    bool is_static = false;
    engine::SceneEvent<> OnExternalLinkHide;
    engine::SceneEvent<> OnExternalLinkShow;

    bool IsStatic() const override { return is_static; }
    void Show(bool visible) override;
    void CreateLink();
    void DestroyLink();

protected:
    void OnActivate() override { CreateLink(); }
    void OnDeactivate() override { DestroyLink(); }
};

}  // namespace Zorv
