// Selection, keyboard and mouse of the list control: the current row, single and multiple selection (click,
// Ctrl+click, Shift+click, dragging), the keyboard's moves through a pseudo click, the scrolling drag while the
// pointer is above or below the list, the pointer shape, and the order of the events.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace station {

using namespace mc;

namespace {

int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbButtons(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The window system's key codes for Qt's keys.
int virtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Space: return 32;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    default: return 0;
    }
}

// The control's own pointer: a pointing hand of 32 x 32 pixels whose hot spot is the finger's tip at (4, 0).
QCursor handPointer()
{
    static const char* art[] = {
        "    ##          ",
        "   #..#         ",
        "   #..#         ",
        "   #..#         ",
        "   #..#         ",
        "   #..###       ",
        "   #..#..###    ",
        "   #..#..#..##  ",
        "   #..#..#..#.# ",
        "## #..#..#..#..#",
        "#..#...........#",
        "#...#..........#",
        " #.............#",
        "  #............#",
        "  #...........# ",
        "   #..........# ",
        "   #.........#  ",
        "    #........#  ",
        "    #........#  ",
        "    ##########  ",
    };
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < int(std::size(art)); ++y)
        for (int x = 0; art[y][x]; ++x) {
            if (art[y][x] == '#') img.setPixel(x, y, qRgba(0, 0, 0, 255));
            else if (art[y][x] == '.') img.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    return QCursor(QPixmap::fromImage(img), 4, 0);
}

} // namespace

void McListBox::applyPointer(bool hand)
{
    pointerIsHand_ = hand;
    if (hand) {
        static const QCursor pointer = handPointer();
        setCursor(pointer);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

// ---- Key and button state ------------------------------------------------------------------------------------------

void McListBox::noteInput(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    keyMods_ = mods;
    keyButtons_ = buttons;
}

bool McListBox::keyHeld(int vk) const
{
    switch (vk) {
    case 17: return keyMods_ & Qt::ControlModifier;
    case 16: return keyMods_ & Qt::ShiftModifier;
    case 1: return keyButtons_ & Qt::LeftButton;
    default: return false;
    }
}

QPointF McListBox::toClient(const QPointF& p) const { return p - QPointF(clientRect().topLeft()); }

// ---- Selection -----------------------------------------------------------------------------------------------------

int McListBox::FindSelected(int index) const
{
    const int at = int(selection_.indexOf(index));
    return at + 1;
}

void McListBox::OrderSelection() { std::sort(selection_.begin(), selection_.end()); }

// ---- Handlers ------------------------------------------------------------------------------------------------------

void McListBox::UserControl_Click()
{
    if (Click) Click();
}

void McListBox::UserControl_GotFocus() { hasFocus_ = true; }

void McListBox::UserControl_LostFocus()
{
    hasFocus_ = false;
    Redraw();
}

void McListBox::UserControl_KeyDown(int& KeyCode, int Shift)
{
    if (KeyDown) KeyDown(KeyCode, Shift);
    const int c = current_;
    int n = 0;
    switch (KeyCode) {
    case 38: n = c - 1; break;
    case 40: n = c + 1; break;
    case 35: n = ListCount() - 1; break;
    case 36: n = 0; break;
    case 34: n = c + visibleRows_; break;
    case 33: n = c - visibleRows_; break;
    default: return;
    }
    n = std::min(n, ListCount() - 1);
    n = std::max(n, 0);
    if (n == c || ListCount() == 0) return;
    scrollIntoView(n);
    UserControl_MouseDown(999, 0, float(n), 0);
}

void McListBox::UserControl_KeyPress(int& KeyAscii)
{
    if (KeyPress) KeyPress(KeyAscii);
}

void McListBox::UserControl_KeyUp(int KeyCode, int Shift)
{
    if (KeyUp) KeyUp(KeyCode, Shift);
}

void McListBox::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    pressIgnored_ = true;
    if (current_ < 0 || current_ > ListCount() - 1) return;
    int n = 0;
    if (Button == 999) {
        n = int(X);
    } else {
        const double P = double(clientRect().height()) / visibleRows_;
        if (Y / P >= ListCount()) return;
        n = Int(Y / P) + topIndex();
    }
    current_ = n;
    pressIgnored_ = false;
    if (Button == 1 && keyHeld(17) && multiSelect_) {
        const int at = FindSelected(n);
        if (at > 0) selection_.removeAt(at - 1);
        else {
            selection_.append(n);
            OrderSelection();
        }
        anchorIndex_ = n;
    } else if (keyHeld(16) && multiSelect_) {
        selection_.clear();
        for (int i = std::min(anchorIndex_, n); i <= std::max(anchorIndex_, n); ++i) selection_.append(i);
        OrderSelection();
    } else {
        anchorIndex_ = n;
        selection_ = {n};
    }
    QPointer<McListBox> self(this);
    DoEvents();
    if (!self) return;
    Redraw();
    if (SelChange) SelChange();
    int b = Button, s = Shift;
    float x = X, y = Y;
    if (MouseDown) MouseDown(b, s, x, y);
}

void McListBox::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    const int H = clientRect().height();
    pointerInHeight_ = Y >= 0 && Y <= H;
    double P = double(H) / visibleRows_;
    const int r = Int(Y / P);
    ShowFullText(r + 1);

    if (keyHeld(1) && multiSelect_ && !keyHeld(17) && !keyHeld(16)) {
        if (!takeRowUnderPointer(topIndex() + r)) return;
        if (current_ == lastMoveIndex_) return;
        if (bars_->ScrollVisible(1)) {
            if (current_ < topIndex()) bars_->setScrollValue(1, std::max(topIndex() - 1, 0));
            const int t = topIndex();
            if (Int(double(H) / rowHeight_) + t <= current_) bars_->setScrollValue(1, t + 1);
        }
        selection_.clear();
        for (int i = std::min(anchorIndex_, current_); i <= std::max(anchorIndex_, current_); ++i)
            if (i >= 0) selection_.append(i);
        OrderSelection();
        Redraw();
    }

    QPointer<McListBox> self(this);
    while (keyHeld(1) && !multiSelect_) {
        P = double(clientRect().height()) / visibleRows_;
        if (!takeRowUnderPointer(Int(Y / P) + topIndex())) return;
        if (current_ != lastMoveIndex_) {
            lastMoveIndex_ = current_;
            selection_ = {current_};
            scrollIntoView(current_);
            Redraw();
            if (SelChange) SelChange();
        }
        DoEvents();
        if (!self) return;
        if (pointerInHeight_) break;
    }

    applyPointer(!(Int(Y / rowHeight_) > ListCount() - 1));
    lastMoveIndex_ = current_;
    int b = Button, s = Shift;
    float x = X, y = Y;
    if (MouseMove) MouseMove(b, s, x, y);
}

void McListBox::UserControl_MouseUp(int Button, int Shift, float X, float Y)
{
    // A press that was ignored (an empty list, or below the last row) has no mouse up either.
    if (pressIgnored_) return;
    if (current_ < 0 || current_ > ListCount() - 1) return;
    if (multiSelect_ && SelChange) SelChange();
    int b = Button, s = Shift;
    float x = X, y = Y;
    if (MouseUp) MouseUp(b, s, x, y);
}

// ---- Qt events -----------------------------------------------------------------------------------------------------

void McListBox::mousePressEvent(QMouseEvent* e)
{
    noteInput(e->modifiers(), e->buttons());
    pressedInside_ = true;
    const QPointF p = toClient(e->position());
    UserControl_MouseDown(vbButton(e->button()), vbShift(e->modifiers()), float(p.x()), float(p.y()));
}

void McListBox::mouseMoveEvent(QMouseEvent* e)
{
    noteInput(e->modifiers(), e->buttons());
    const QPointF p = toClient(e->position());
    QPointer<McListBox> self(this);
    UserControl_MouseMove(vbButtons(e->buttons()), vbShift(e->modifiers()), float(p.x()), float(p.y()));
    if (self) zSubclass_Proc(WM_MOUSEMOVE);
}

void McListBox::mouseReleaseEvent(QMouseEvent* e)
{
    noteInput(e->modifiers(), e->buttons());
    const QPointF p = toClient(e->position());
    QPointer<McListBox> self(this);
    UserControl_MouseUp(vbButton(e->button()), vbShift(e->modifiers()), float(p.x()), float(p.y()));
    if (!self) return;
    const bool click = e->button() == Qt::LeftButton && pressedInside_ && !afterDblClick_ &&
                       rect().contains(e->position().toPoint());
    afterDblClick_ = false;
    if (!e->buttons()) pressedInside_ = false;
    if (click) UserControl_Click();
}

void McListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    noteInput(e->modifiers(), e->buttons());
    afterDblClick_ = true;
    UserControl_DblClick();
}

void McListBox::keyPressEvent(QKeyEvent* e)
{
    noteInput(e->modifiers(), keyButtons_);
    int k = virtualKey(e->key());
    QPointer<McListBox> self(this);
    if (k) UserControl_KeyDown(k, vbShift(e->modifiers()));
    if (!self) return;
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).unicode() < 256 && !(e->modifiers() & Qt::ControlModifier)) {
        int ascii = t.at(0).unicode();
        UserControl_KeyPress(ascii);
    }
    e->accept();
}

void McListBox::keyReleaseEvent(QKeyEvent* e)
{
    noteInput(e->modifiers(), keyButtons_);
    if (e->isAutoRepeat()) return;
    const int k = virtualKey(e->key());
    if (k) UserControl_KeyUp(k, vbShift(e->modifiers()));
    e->accept();
}

void McListBox::focusInEvent(QFocusEvent* e)
{
    UserControl_GotFocus();
    QWidget::focusInEvent(e);
}

void McListBox::focusOutEvent(QFocusEvent* e)
{
    UserControl_LostFocus();
    QWidget::focusOutEvent(e);
}

// The row under the pointer becomes the current one. Outside the rows the current row goes to the nearest end
// and the drag step ends there (false).
bool McListBox::takeRowUnderPointer(int row)
{
    if (row >= ListCount()) {
        current_ = ListCount() - 1;
        return false;
    }
    if (row < 0) {
        current_ = 0;
        return false;
    }
    current_ = row;
    return true;
}

} // namespace station
