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
    // These are the forms runtime's button codes: left 1, right 2, middle 4, and 0 for any other
    // button.
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int vbButtons(Qt::MouseButtons b)
{
    // The held buttons combine as bits, so left plus right gives 3.
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers m)
{
    // Shift gives 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The window system's key code of a key, as a US keyboard gives it: the code names the key, not the character, so
// Shift+1 is the key 1 and the keypad's keys have codes of their own. A key the window system has no code for
// reports 255.
int virtualKey(int key, Qt::KeyboardModifiers mods)
{
    const bool keypad = mods & Qt::KeypadModifier;
    // Qt's codes for A-Z and 0-9 equal their upper-case ASCII codes, which are also their key
    // codes. Keypad digits instead get 96 + digit, and F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? 96 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    struct Code {
        int key, vk;
    };
    static const Code keypadCodes[] = {
        {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
        {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},
    };
    // The keypad table is searched first, so keypad "+" gives 107 rather than the main keyboard's
    // 187, and keypad "*" gives 106 rather than '8'.
    if (keypad)
        for (const Code& c : keypadCodes)
            if (c.key == key) return c.vk;
    static const Code codes[] = {
        {Qt::Key_Cancel, 3}, {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Clear, 12},
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
        {Qt::Key_AltGr, 18}, {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40}, {Qt::Key_Select, 41}, {Qt::Key_Printer, 42},
        {Qt::Key_Execute, 43}, {Qt::Key_Print, 44}, {Qt::Key_SysReq, 44}, {Qt::Key_Insert, 45},
        {Qt::Key_Delete, 46}, {Qt::Key_Help, 47},
        // The characters of the digit row, shifted.
        {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
        {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
        {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93}, {Qt::Key_Sleep, 95},
        {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
        {Qt::Key_Back, 166}, {Qt::Key_Forward, 167}, {Qt::Key_Refresh, 168}, {Qt::Key_Stop, 169},
        {Qt::Key_Search, 170}, {Qt::Key_Favorites, 171}, {Qt::Key_HomePage, 172}, {Qt::Key_VolumeMute, 173},
        {Qt::Key_VolumeDown, 174}, {Qt::Key_VolumeUp, 175}, {Qt::Key_MediaNext, 176}, {Qt::Key_MediaPrevious, 177},
        {Qt::Key_MediaStop, 178}, {Qt::Key_MediaPlay, 179}, {Qt::Key_MediaTogglePlayPause, 179},
        {Qt::Key_LaunchMail, 180}, {Qt::Key_LaunchMedia, 181}, {Qt::Key_Launch0, 182}, {Qt::Key_Launch1, 183},
        // The punctuation keys, either character.
        {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186}, {Qt::Key_Equal, 187}, {Qt::Key_Plus, 187},
        {Qt::Key_Comma, 188}, {Qt::Key_Less, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Underscore, 189},
        {Qt::Key_Period, 190}, {Qt::Key_Greater, 190}, {Qt::Key_Slash, 191}, {Qt::Key_Question, 191},
        {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
        {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
        {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
        {Qt::Key_Play, 250}, {Qt::Key_Zoom, 251},
    };
    for (const Code& c : codes)
        if (c.key == key) return c.vk;
    return 255;
}

// The character code a key press gives to KeyPress, or -1 when it gives none. Ctrl with a letter or one of a few
// signs gives a control code (Ctrl+A 1 ... Ctrl+Z 26); Alt combinations give no character.
int keyAscii(const QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    const int key = e->key();
    // Alt is checked before Ctrl, so Ctrl+Alt combinations also give no character.
    if (alt) return -1;
    if (ctrl) {
        // Example: Ctrl+C gives 3.
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
        switch (key) {
        case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 27;
        case Qt::Key_Backslash: case Qt::Key_Bar: return 28;
        case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 29;
        case Qt::Key_AsciiCircum: return 30;
        case Qt::Key_Underscore: return 31;
        case Qt::Key_Space: return 32;
        case Qt::Key_Return: case Qt::Key_Enter: return 10;
        case Qt::Key_Backspace: return 127;
        default: return -1;
        }
    }
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    // Otherwise the first character of the event's text is used. An empty text or a non-printable
    // first character gives no KeyPress.
    if (t.isEmpty() || !t.at(0).isPrint()) return -1;
    const char16_t c = t.at(0).unicode();
    return c < 256 ? int(c) : int('?');   // the ANSI code page has no code for the others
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
    // The art is 16 columns by 20 rows in a 32 x 32 image. '#' is black, '.' is white, and spaces
    // and the uncovered area stay transparent. Each row's loop stops at the string's end.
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
        // The cursor is built once and reused by every later call.
        static const QCursor pointer = handPointer();
        setCursor(pointer);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

// ---- Key and button state ------------------------------------------------------------------------------------------

void McListBox::noteInput(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    // keyHeld reads these stored states rather than the live keyboard, so each handler sees the
    // modifiers and buttons of the Qt event that started it.
    keyMods_ = mods;
    keyButtons_ = buttons;
}

bool McListBox::keyHeld(int vk) const
{
    // Window system key codes: 17 is Ctrl, 16 is Shift and 1 is the left button. Every other code
    // reports not held.
    switch (vk) {
    case 17: return keyMods_ & Qt::ControlModifier;
    case 16: return keyMods_ & Qt::ShiftModifier;
    case 1: return keyButtons_ & Qt::LeftButton;
    default: return false;
    }
}

// Positions become relative to the client area inside the border, which is where row arithmetic
// starts.
QPointF McListBox::toClient(const QPointF& p) const { return p - QPointF(clientRect().topLeft()); }

// ---- Selection -----------------------------------------------------------------------------------------------------

int McListBox::FindSelected(int index) const
{
    // The result is a 1-based position in selection_, and 0 when the index is absent (indexOf's -1
    // plus 1). Callers remove at the position minus 1.
    const int at = int(selection_.indexOf(index));
    return at + 1;
}

// The selection is kept ascending. Duplicates are not removed.
void McListBox::OrderSelection() { std::sort(selection_.begin(), selection_.end()); }

// ---- Handlers ------------------------------------------------------------------------------------------------------

void McListBox::UserControl_Click()
{
    if (Click) Click();
}

void McListBox::UserControl_GotFocus() { hasFocus_ = true; }

void McListBox::UserControl_LostFocus()
{
    // Losing focus redraws, while gaining it only sets the flag.
    hasFocus_ = false;
    Redraw();
}

void McListBox::UserControl_KeyDown(int& KeyCode, int Shift)
{
    // KeyDown runs first and gets KeyCode by reference, so a handler can change or cancel the
    // move. Any code other than the six navigation keys returns after the event.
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
    // Example: current row 3, 10 visible rows and 8 items. Page Down gives 13, clamped to 7.
    n = std::min(n, ListCount() - 1);
    n = std::max(n, 0);
    if (n == c || ListCount() == 0) return;
    scrollIntoView(n);
    // The move is a pseudo click: button 999 carries the row index in X. Shift stays 0, but
    // keyHeld reads the stored modifiers, so Shift+arrow still extends the range from the anchor.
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
    // The press counts as ignored until a row is accepted, and MouseUp checks this. A current row
    // outside 0..count-1, as in an empty list, ignores the press.
    pressIgnored_ = true;
    if (current_ < 0 || current_ > ListCount() - 1) return;
    int n = 0;
    if (Button == 999) {
        n = int(X);
    } else {
        // P is the client height per visible row. Example: height 220 and 10 rows give P 22, so Y
        // 50 is row 2 below the top row.
        const double P = double(clientRect().height()) / visibleRows_;
        if (Y / P >= ListCount()) return;
        n = Int(Y / P) + topIndex();
    }
    current_ = n;
    pressIgnored_ = false;
    // Ctrl toggles only on a real left click and moves the anchor. Shift replaces the selection
    // with anchor..n inclusive. Anything else selects n alone and makes it the anchor.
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
    // DoEvents can run other events, including ones that delete the control. The guarded pointer
    // then turns null, and no member is touched after that.
    DoEvents();
    if (!self) return;
    Redraw();
    if (SelChange) SelChange();
    // The handler gets copies, so changing them does not affect the caller's values.
    int b = Button, s = Shift;
    float x = X, y = Y;
    if (MouseDown) MouseDown(b, s, x, y);
}

void McListBox::UserControl_MouseMove(int Button, int Shift, float X, float Y)
{
    const int H = clientRect().height();
    // A Y above 0 gives a negative r, and one below the client area gives r at or past the visible
    // rows.
    pointerInHeight_ = Y >= 0 && Y <= H;
    double P = double(H) / visibleRows_;
    const int r = Int(Y / P);
    ShowFullText(r + 1);

    // Multi-select drag: with only the left button held, the current row follows the pointer and
    // the selection becomes anchor..current. Nothing happens while the row is unchanged since the
    // last move.
    if (keyHeld(1) && multiSelect_ && !keyHeld(17) && !keyHeld(16)) {
        // Outside the rows the handler ends here, without the pointer update or the MouseMove
        // event.
        if (!takeRowUnderPointer(topIndex() + r)) return;
        if (current_ == lastMoveIndex_) return;
        if (bars_->ScrollVisible(1)) {
            // The list scrolls one row per move when the current row leaves the view. Example:
            // height 220 and row height 22 give 10 rows, so with top 0, current 10 sets the top to
            // 1.
            if (current_ < topIndex()) bars_->setScrollValue(1, std::max(topIndex() - 1, 0));
            const int t = topIndex();
            if (Int(double(H) / rowHeight_) + t <= current_) bars_->setScrollValue(1, t + 1);
        }
        selection_.clear();
        // Negative indices are skipped.
        for (int i = std::min(anchorIndex_, current_); i <= std::max(anchorIndex_, current_); ++i)
            if (i >= 0) selection_.append(i);
        OrderSelection();
        Redraw();
    }

    QPointer<McListBox> self(this);
    // Single-select drag: the row is taken from this event's fixed Y. After scrollIntoView moves
    // the top row, each pass moves one row further while the pointer is above or below the list.
    // The loop stops when the button is released, the row leaves the list, or a nested move
    // processed by DoEvents finds the pointer back within the height. Inside the list it runs one
    // pass.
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

    // The hand shows only over a row. Below the last row's height the arrow shows.
    applyPointer(!(Int(Y / rowHeight_) > ListCount() - 1));
    // The next move compares the current row with this one to decide whether anything changed.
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
    // In single selection SelChange was already raised on the press. In multi-select it is raised
    // on release.
    if (multiSelect_ && SelChange) SelChange();
    int b = Button, s = Shift;
    float x = X, y = Y;
    if (MouseUp) MouseUp(b, s, x, y);
}

// ---- Qt events -----------------------------------------------------------------------------------------------------

void McListBox::mousePressEvent(QMouseEvent* e)
{
    // The state is stored before dispatch so keyHeld sees this event. pressedInside_ lets the
    // release decide whether it was a click.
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
    // The subclass procedure runs after the handler, and only when the control still exists.
    if (self) zSubclass_Proc(WM_MOUSEMOVE);
}

void McListBox::mouseReleaseEvent(QMouseEvent* e)
{
    noteInput(e->modifiers(), e->buttons());
    const QPointF p = toClient(e->position());
    QPointer<McListBox> self(this);
    UserControl_MouseUp(vbButton(e->button()), vbShift(e->modifiers()), float(p.x()), float(p.y()));
    if (!self) return;
    // A click needs a left release of a press that began on the control and was not a double
    // click's second press, with the pointer inside the widget.
    const bool click = e->button() == Qt::LeftButton && pressedInside_ && !afterDblClick_ &&
                       rect().contains(e->position().toPoint());
    afterDblClick_ = false;
    // pressedInside_ is reset only once no button remains held.
    if (!e->buttons()) pressedInside_ = false;
    if (click) UserControl_Click();
}

void McListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double click of another button counts as an ordinary press.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    noteInput(e->modifiers(), e->buttons());
    // Marking the double click makes the following release raise no Click.
    afterDblClick_ = true;
    UserControl_DblClick();
}

void McListBox::keyPressEvent(QKeyEvent* e)
{
    // Key events keep the last known mouse buttons, since a key event carries none.
    noteInput(e->modifiers(), keyButtons_);
    int k = virtualKey(e->key(), e->modifiers());
    QPointer<McListBox> self(this);
    UserControl_KeyDown(k, vbShift(e->modifiers()));
    if (!self) return;
    int ascii = keyAscii(e);
    // KeyPress follows KeyDown only when the key gives a character and the control survived
    // KeyDown.
    if (ascii >= 0) UserControl_KeyPress(ascii);
    e->accept();
}

void McListBox::keyReleaseEvent(QKeyEvent* e)
{
    noteInput(e->modifiers(), keyButtons_);
    // Auto-repeated releases are skipped, so KeyUp fires once per real release while repeats keep
    // producing KeyDown.
    if (e->isAutoRepeat()) return;
    UserControl_KeyUp(virtualKey(e->key(), e->modifiers()), vbShift(e->modifiers()));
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
    // Examples: with 8 items, row 9 makes 7 current and row -2 makes 0 current. An empty list
    // makes -1 current for any row that is not negative.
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
