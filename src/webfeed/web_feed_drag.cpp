/*
 * WebFeedDrag moves and edge-resizes the web-feed window from the desktop cursor. press records
 * where inside the window the cursor grabbed it and which edges lie within the margin. It then
 * snaps the cursor onto those edges and records the resulting start point. Each pass rereads the
 * cursor and moves or resizes from these recorded values, until a pass sees the left button up.
 */
#include "web_feed_drag.h"
#include "platform/desktop.h"
#include "platform/twips.h"

namespace station {

// The grab margin is five pixels expressed in twips: 75 twips at 15 twips per pixel.
WebFeedDrag::WebFeedDrag(Desktop& desktop, double twipsPerPixelX, double twipsPerPixelY, WebFeedWindow window)
    : desktop_(desktop), tppX_(twipsPerPixelX), tppY_(twipsPerPixelY), marginX_(float(5 * twipsPerPixelX)),
      marginY_(float(5 * twipsPerPixelY)), win_(std::move(window))
{
}

QPointF WebFeedDrag::GetCursorTwips() const
{
    const QPoint p = desktop_.cursorPos() - win_.origin;
    return {float(p.x() * tppX_), float(p.y() * tppY_)};
}

void WebFeedDrag::SetCursorTwips(double x, double y)
{
    desktop_.setCursorPos(win_.origin + QPoint(twipsToPixels(x, tppX_), twipsToPixels(y, tppY_)));
}

void WebFeedDrag::press(Qt::MouseButton button)
{
    if (button != Qt::LeftButton) return;
    QPointF s = GetCursorTwips();
    WebFeedGeometry g = win_.geometry();
    grabX_ = s.x() - g.left;
    grabY_ = s.y() - g.top;
    // For the left and top edges, the field both flags the edge and holds the window's width or
    // height at the press. pass adds this to the start point so that the opposite edge stays put.
    edgeL_ = grabX_ < marginX_ ? g.width : 0;
    edgeT_ = grabY_ < marginY_ ? g.height : 0;
    edgeR_ = grabX_ > g.width - marginX_;
    edgeB_ = grabY_ > g.height - marginY_;

    // Onto the grabbed edges, in this order; at a corner the later snap wins for its axis.
    if (edgeL_ != 0) SetCursorTwips(g.left, g.top + grabY_);
    if (edgeT_ != 0) SetCursorTwips(g.left + grabX_, g.top);
    if (edgeR_) SetCursorTwips(g.left + g.width, g.top + grabY_);
    if (edgeB_) SetCursorTwips(g.left + grabX_, g.top + g.height);

    s = GetCursorTwips();
    startX_ = s.x();
    startY_ = s.y();
    dragging_ = true;
}

void WebFeedDrag::pass()
{
    if (!dragging_) return;
    if (!desktop_.leftButtonDown()) {
        dragging_ = false;
        return;
    }
    const QPointF c = GetCursorTwips();
    const double cx = c.x(), cy = c.y();
    // With no edge grabbed, the window moves and keeps the grabbed point under the cursor.
    if (edgeL_ == 0 && edgeT_ == 0 && !edgeR_ && !edgeB_) {
        if (win_.setPointer) win_.setPointer(Qt::SizeAllCursor);
        WebFeedGeometry g = win_.geometry();
        g.left = cx - grabX_;
        g.top = cy - grabY_;
        win_.setGeometry(g);
        return;
    }
    // The new width is the width at the press plus how far the cursor is left of the start.
    // Example: width 3000, start 1000, cursor 800 gives width 3200 and left 800. A width of twice
    // the margin or less is skipped in this pass.
    if (edgeL_ != 0 && 2 * marginX_ < edgeL_ + startX_ - cx) {
        WebFeedGeometry g = win_.geometry();
        g.left = cx;
        g.width = edgeL_ + startX_ - cx;
        win_.setGeometry(g);
    }
    if (edgeT_ != 0 && 2 * marginY_ < edgeT_ + startY_ - cy) {
        WebFeedGeometry g = win_.geometry();
        g.top = cy;
        g.height = edgeT_ + startY_ - cy;
        win_.setGeometry(g);
    }
    if (edgeR_) {
        WebFeedGeometry g = win_.geometry();
        // The right and bottom edges measure from the current left or top, which the branches
        // above may already have changed in this pass.
        if (2 * marginX_ < cx - g.left) {
            g.width = cx - g.left;
            win_.setGeometry(g);
        }
    }
    if (edgeB_) {
        WebFeedGeometry g = win_.geometry();
        if (2 * marginY_ < cy - g.top) {
            g.height = cy - g.top;
            win_.setGeometry(g);
        }
    }
}

std::optional<Qt::CursorShape> WebFeedDrag::pointerAt(double x, double y, double w, double h) const
{
    std::optional<Qt::CursorShape> shape;
    // The arrow is used only while the left button is up. Each later rule overrides the ones
    // before it, so corners win. With the button held away from any edge, the result is empty.
    if (!desktop_.leftButtonDown()) shape = Qt::ArrowCursor;
    const bool left = x < marginX_, right = x > w - marginX_, top = y < marginY_, bottom = y > h - marginY_;
    if (left || right) shape = Qt::SizeHorCursor;
    if (top || bottom) shape = Qt::SizeVerCursor;
    if ((left && top) || (right && bottom)) shape = Qt::SizeFDiagCursor;
    if ((left && bottom) || (top && right)) shape = Qt::SizeBDiagCursor;
    return shape;
}

} // namespace station
