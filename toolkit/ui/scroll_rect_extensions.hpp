#pragma once
// ScrollRectExtensions: scroll a scroll view to either end of its content at once.
//
//   ScrollRectExtensions::ScrollToTop(list);      // normalised position (0, 1)
//   ScrollRectExtensions::ScrollToBottom(list);   // normalised position (0, 0)
namespace engine {
class ScrollRect;
}

class ScrollRectExtensions {
public:
    static void ScrollToTop(engine::ScrollRect& scrollView);
    static void ScrollToBottom(engine::ScrollRect& scrollView);
};
