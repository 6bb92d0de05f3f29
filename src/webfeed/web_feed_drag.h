#pragma once
// The web-feed window's drag and edge resize, and its pointer shapes, without a widget: the window hands over its
// geometry (twips from the primary monitor's top-left corner) and its pointer, the desktop gives the cursor and the
// buttons. A press in the window's grab margin (5 pixels) resizes by that edge or corner, a press elsewhere moves
// the window; the cursor is snapped onto the grabbed edges first. Each mouse move while the left button is held is
// one pass of the resize, read from the cursor (not the event); a pass that finds the button up ends the drag.
// A size that would not exceed twice the margin is not taken in that pass.
#include <QPoint>
#include <QPointF>
#include <optional>
#include <functional>

namespace station {

class Desktop;

struct WebFeedGeometry {
    double left = 0, top = 0, width = 0, height = 0;   // twips
    bool operator==(const WebFeedGeometry&) const = default;
};

struct WebFeedWindow {
    std::function<WebFeedGeometry()> geometry;
    std::function<void(const WebFeedGeometry&)> setGeometry;
    std::function<void(Qt::CursorShape)> setPointer;
    QPoint origin;                                   // the primary monitor's top-left corner in pixels
};

class WebFeedDrag {
public:
    WebFeedDrag(Desktop& desktop, double twipsPerPixelX, double twipsPerPixelY, WebFeedWindow window);

    // The cursor in twips from the origin, and moving it there (to the nearest pixel, halves to even).
    QPointF GetCursorTwips() const;
    void SetCursorTwips(double x, double y);

    // A press of a mouse button on the window; only the left one starts a drag.
    void press(Qt::MouseButton button);
    // One pass while dragging (the window calls it on every mouse move and release); ends the drag once the left
    // button is up.
    void pass();
    bool dragging() const { return dragging_; }

    // The pointer shape rules for a mouse move at (x, y) twips inside a window of w x h twips; an empty result
    // leaves the pointer as it is.
    std::optional<Qt::CursorShape> pointerAt(double x, double y, double w, double h) const;

    double marginX() const { return marginX_; }
    double marginY() const { return marginY_; }

private:
    Desktop& desktop_;
    double tppX_, tppY_, marginX_, marginY_;
    WebFeedWindow win_;
    bool dragging_ = false;
    double grabX_ = 0, grabY_ = 0, startX_ = 0, startY_ = 0, edgeL_ = 0, edgeT_ = 0;
    bool edgeR_ = false, edgeB_ = false;
};

} // namespace station
