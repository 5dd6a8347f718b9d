/*
 * Jumps by setting both axes, so a horizontal offset also goes back to x = 0.
 */
#include "toolkit/ui/scroll_rect_extensions.hpp"

#include "engine/ui/scroll_rect.hpp"

void ScrollRectExtensions::ScrollToTop(engine::ScrollRect& scrollView) { scrollView.SetNormalizedPosition({0.f, 1.f}); }

void ScrollRectExtensions::ScrollToBottom(engine::ScrollRect& scrollView) {
    scrollView.SetNormalizedPosition({0.f, 0.f});
}
