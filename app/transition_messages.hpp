#pragma once
// Points the transition code's message hooks at the framework's warning panel and service message.
namespace app {

void WireTransitionMessages();

}  // namespace app
