/*
 * Turns each visibility answer into one of two scene events, and registers or removes itself with
 * the links manager.
 */
#include "app_services/glue/external_link_component.hpp"

namespace Zorv {

void ExternalLinkComponent::Show(bool visible) {
    if (visible) {
        OnExternalLinkShow.Invoke();
    } else {
        OnExternalLinkHide.Invoke();
    }
}

void ExternalLinkComponent::CreateLink() { ExternalLinksManager::AddLink(this); }

void ExternalLinkComponent::DestroyLink() { ExternalLinksManager::DeleteLink(this); }

}  // namespace Zorv
