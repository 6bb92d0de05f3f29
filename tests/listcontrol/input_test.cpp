// Selection, keyboard and mouse: the current row, single and multiple selection, the keyboard's pseudo click, the
// drags and the order of the events.
#include "list_fixture.h"

using namespace station;
using namespace station::testing;

// Logs each event as a line of text so that whole sequences can be compared.
class InputFixture : public ListFixture {
protected:
    // Ten items in a control 110 pixels high: five visible rows, a row pitch of 22.
    void ten(bool multi = false)
    {
        make(200, 110);
        fill(10);
        box->setMultiSelect(multi);
        record();
    }
    void record()
    {
        // Clearing the log and replacing every handler means events raised before this call are
        // not counted.
        log.clear();
        box->Click = [this] { log << "Click"; };
        box->SelChange = [this] { log << "SelChange"; };
        box->KeyDown = [this](int& k, int& s) { log << QString("KeyDown %1 %2").arg(k).arg(s); };
        box->KeyUp = [this](int& k, int& s) { log << QString("KeyUp %1 %2").arg(k).arg(s); };
        box->KeyPress = [this](int& a) { log << QString("KeyPress %1").arg(a); };
        box->MouseDown = [this](int& b, int& s, float& x, float& y) {
            log << QString("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
        };
        box->MouseUp = [this](int& b, int&, float&, float&) { log << QString("MouseUp %1").arg(b); };
    }
    QList<int> selection() const
    {
        QList<int> s;
        for (int i = 0; i < box->SelCount(); ++i) s << box->SelItem(i);
        return s;
    }
    // Points 30 pixels in and 5 pixels down into a row, counting from the top visible row, so
    // row(2) is y 49.
    QPointF row(int visibleRow) const { return QPointF(30, visibleRow * 22 + 5); }
    QStringList log;
};

TEST_F(InputFixture, KeysMoveTheCurrentRowAndScrollItIntoView)
{
    ten();
    box->setListIndex(4);
    // PageUp and PageDown move five rows, clamped to the list: from 0 PageDown gives 5, and from 5
    // it gives 9. The top row moves only as far as needed to show the current row.
    struct { int key; int row, top; } steps[] = {
        {Qt::Key_Down, 5, 1}, {Qt::Key_End, 9, 5}, {Qt::Key_PageUp, 4, 4}, {Qt::Key_Up, 3, 3},
        {Qt::Key_Home, 0, 0}, {Qt::Key_PageDown, 5, 1}, {Qt::Key_PageDown, 9, 5},
    };
    for (auto& s : steps) {
        key(s.key);
        EXPECT_EQ(box->ListIndex(), s.row) << s.key;
        EXPECT_EQ(box->topIndex(), s.top) << s.key;
        // With single selection, the selection is always just the current row.
        EXPECT_EQ(selection(), QList<int>{s.row});
    }
}

TEST_F(InputFixture, KeyboardMoveIsAPseudoClickWithButton999)
{
    ten();
    box->setListIndex(4);
    record();
    key(Qt::Key_Down);
    // A keyboard move raises SelChange and a MouseDown with button 999 between KeyDown and KeyUp,
    // but raises no MouseUp or Click.
    EXPECT_EQ(log, (QStringList{"KeyDown 40 0", "SelChange", "MouseDown 999 0 5 0", "KeyUp 40 0"}));
}

TEST_F(InputFixture, KeysAtTheEndsRaiseOnlyTheirEvents)
{
    ten();
    key(Qt::Key_Up);
    box->setListIndex(9);
    record();
    key(Qt::Key_Down);
    key(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(box->ListIndex(), 9);
    // At either end the arrow changes nothing, so only KeyDown and KeyUp appear. A key with text
    // adds a KeyPress carrying its character, 97 for a.
    EXPECT_EQ(log, (QStringList{"KeyDown 40 0", "KeyUp 40 0", "KeyDown 65 0", "KeyPress 97", "KeyUp 65 0"}));
}

TEST_F(InputFixture, EveryKeyRaisesKeyDownAndKeyUpWithTheWindowSystemsCode)
{
    ten();
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, pad = Qt::KeypadModifier;
    struct { int key; Qt::KeyboardModifiers mods; int code, shift; } cases[] = {
        {Qt::Key_A, none, 65, 0},          {Qt::Key_5, none, 53, 0},           {Qt::Key_5, pad, 101, 0},
        {Qt::Key_Exclam, shift, 49, 1},    {Qt::Key_Semicolon, none, 186, 0},  {Qt::Key_Plus, pad, 107, 0},
        {Qt::Key_Plus, shift, 187, 1},     {Qt::Key_Slash, none, 191, 0},      {Qt::Key_BracketLeft, none, 219, 0},
        {Qt::Key_F13, none, 124, 0},       {Qt::Key_NumLock, none, 144, 0},    {Qt::Key_Super_L, none, 91, 0},
        {Qt::Key_Menu, none, 93, 0},       {Qt::Key_VolumeUp, none, 175, 0},   {Qt::Key_Delete, none, 46, 0},
        {Qt::Key_Clear, pad, 12, 0},       {Qt::Key_Eacute, none, 255, 0},
    };
    for (auto& c : cases) {
        record();
        key(c.key, c.mods);
        // A shifted symbol reports the key that types it, with shift state 1: '!' gives 49, and
        // '+' with shift gives 187. Keypad keys have codes of their own, so keypad 5 gives 101
        // where the main 5 gives 53.
        EXPECT_EQ(log, (QStringList{QString("KeyDown %1 %2").arg(c.code).arg(c.shift),
                                    QString("KeyUp %1 %2").arg(c.code).arg(c.shift)}))
            << std::hex << c.key;
    }
}

TEST_F(InputFixture, KeyPressGivesTheCharacterAndCtrlGivesControlCodes)
{
    ten();
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    struct { int key; Qt::KeyboardModifiers mods; const char16_t* text; int ascii; } cases[] = {
        {Qt::Key_A, none, u"a", 97},          {Qt::Key_A, ctrl, u"a", 1},           {Qt::Key_A, ctrl, u"\x01", 1},
        {Qt::Key_Z, ctrl | Qt::ShiftModifier, u"Z", 26},                             {Qt::Key_BracketLeft, ctrl, u"", 27},
        {Qt::Key_Return, ctrl, u"", 10},      {Qt::Key_Return, none, u"\r", 13},    {Qt::Key_Escape, none, u"", 27},
        {Qt::Key_Backspace, none, u"", 8},    {Qt::Key_Eacute, none, u"\u00e9", 233},
        {Qt::Key_unknown, none, u"\u20ac", '?'},
        // No character: Alt combinations, Ctrl with a digit, keys without text.
        {Qt::Key_A, alt, u"a", -1},           {Qt::Key_1, ctrl, u"1", -1},          {Qt::Key_F1, none, u"", -1},
    };
    for (auto& c : cases) {
        QStringList got;
        // The handler is replaced for each case, so got holds only the presses of this key.
        box->KeyPress = [&](int& a) { got << QString::number(a); };
        key(c.key, c.mods, QString::fromUtf16(c.text));
        // Ctrl with a letter gives the letter's control code whatever the text, so Ctrl+A gives 1
        // and Ctrl+Shift+Z gives 26. Ctrl+Return gives 10 and Return gives 13. é gives 233, €
        // gives '?', and a negative ascii means no KeyPress at all.
        EXPECT_EQ(got, c.ascii < 0 ? QStringList{} : QStringList{QString::number(c.ascii)}) << std::hex << c.key;
    }
}

TEST_F(InputFixture, KeyDownHandlerCanCancelTheMove)
{
    ten();
    // Setting the key code to 0 in KeyDown stops the control from acting on the key.
    box->KeyDown = [](int& k, int&) { k = 0; };
    key(Qt::Key_Down);
    key(Qt::Key_End);
    EXPECT_EQ(box->ListIndex(), 0);
}

TEST_F(InputFixture, ClickRaisesItsEventsInOrder)
{
    ten();
    click(row(2));
    EXPECT_EQ(box->ListIndex(), 2);
    // The press selects first and then raises MouseDown with y 49. Click follows MouseUp.
    EXPECT_EQ(log, (QStringList{"SelChange", "MouseDown 1 0 30 49", "MouseUp 1", "Click"}));
    box->setListIndex(0);
    box->scrollBars().setScrollValue(1, 3);
    click(row(1));
    // After scrolling to top row 3, visible row 1 is list row 4.
    EXPECT_EQ(box->ListIndex(), 4);   // rows count from the top visible row
}

TEST_F(InputFixture, ShiftAndCtrlBuildAMultipleSelection)
{
    ten(true);
    click(row(2));
    click(row(4), Qt::LeftButton, Qt::ShiftModifier);
    // Shift selects the range from the anchor that the last plain click set.
    EXPECT_EQ(selection(), (QList<int>{2, 3, 4}));
    click(row(3), Qt::LeftButton, Qt::ControlModifier);
    // Ctrl toggles the one row and leaves the others as they were.
    EXPECT_EQ(selection(), (QList<int>{2, 4}));
    click(row(3), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(selection(), (QList<int>{2, 3, 4}));
    click(row(0), Qt::LeftButton, Qt::ShiftModifier);   // the anchor moved to 3 with the Ctrl+click
    EXPECT_EQ(selection(), (QList<int>{0, 1, 2, 3}));
    click(row(4), Qt::RightButton, Qt::ControlModifier);   // Ctrl with the right button is a plain click
    EXPECT_EQ(selection(), QList<int>{4});
    log.clear();
    click(row(1));
    // A plain click with multiple selection raises SelChange twice: once before MouseDown and once
    // between MouseDown and MouseUp.
    EXPECT_EQ(log, (QStringList{"SelChange", "MouseDown 1 0 30 27", "SelChange", "MouseUp 1", "Click"}));
}

TEST_F(InputFixture, ShiftWithTheKeyboardExtendsFromTheAnchor)
{
    ten(true);
    click(row(1));
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    // Each Shift+Down extends the range from the anchor at row 1.
    EXPECT_EQ(selection(), (QList<int>{1, 2, 3}));
    key(Qt::Key_Down, Qt::ControlModifier);   // Ctrl means nothing from the keyboard
    EXPECT_EQ(selection(), QList<int>{4});
}

TEST_F(InputFixture, PressBelowTheLastRowChangesNothingButStillClicks)
{
    make(200, 100);   // VisibleRows 4, pitch 25
    fill(3);
    box->setListIndex(1);
    record();
    click(QPointF(30, 75));
    // Three items with a pitch of 25 end at y 74, so y 75 hits no row and raises only Click.
    EXPECT_EQ(log, QStringList{"Click"});
    EXPECT_EQ(box->ListIndex(), 1);
    click(QPointF(30, 74));
    EXPECT_EQ(box->ListIndex(), 2);
}

TEST_F(InputFixture, EmptyListIgnoresPresses)
{
    make(200, 100);
    record();
    click(QPointF(30, 10));
    // With no items, a press raises only Click.
    EXPECT_EQ(log, QStringList{"Click"});
}

TEST_F(InputFixture, PointerIsTheHandOverRowsAndTheArrowBelow)
{
    make(200, 100);
    fill(3);
    struct { double y; Qt::CursorShape shape; } cases[] = {
        {10, Qt::PointingHandCursor}, {65.9, Qt::PointingHandCursor}, {66, Qt::ArrowCursor}, {90, Qt::ArrowCursor}};
    for (auto& c : cases) {
        move(QPointF(30, c.y));
        EXPECT_EQ(box->pointerShape(), c.shape) << c.y;
    }
    move(QPointF(30, 10));
    EXPECT_EQ(box->cursor().hotSpot(), QPoint(4, 0));
}

TEST_F(InputFixture, SingleSelectionDragAboveTheListScrollsUpRowByRow)
{
    ten();
    box->scrollBars().setScrollValue(1, 5);
    box->Refresh();
    press(row(1));
    // With the top at 5, visible row 1 is list row 6.
    ASSERT_EQ(box->ListIndex(), 6);
    log.clear();
    move(QPointF(30, -5), Qt::LeftButton);
    // A single move above the list scrolls all the way to the top and selects row 0.
    EXPECT_EQ(box->ListIndex(), 0);
    EXPECT_EQ(box->topIndex(), 0);
    EXPECT_EQ(selection(), QList<int>{0});
    EXPECT_EQ(log.count("SelChange"), 5);   // rows 4, 3, 2, 1 and 0
    // Ends the drag that has been held since the press.
    release(QPointF(30, -5));
}

TEST_F(InputFixture, DragAboveTheTopRowOnlyMovesTheCurrentIndex)
{
    ten();
    press(row(3));
    box->MouseMove = [this](int&, int&, float&, float&) { log << "MouseMove"; };
    log.clear();
    // With the top already at 0, dragging above the list moves only the current index. The
    // selection stays on row 3 and no handler fires, MouseMove included.
    move(QPointF(30, -5), Qt::LeftButton);
    EXPECT_EQ(box->ListIndex(), 0);
    EXPECT_EQ(selection(), QList<int>{3});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(InputFixture, SingleSelectionDragFollowsThePointer)
{
    ten();
    press(row(1));
    log.clear();
    move(row(3), Qt::LeftButton);
    // A move within the row that is already current raises nothing more.
    move(QPointF(40, 3 * 22 + 9), Qt::LeftButton);   // same row: nothing more
    EXPECT_EQ(box->ListIndex(), 3);
    EXPECT_EQ(log, QStringList{"SelChange"});
}

TEST_F(InputFixture, MultipleSelectionDragRaisesSelChangeOnlyOnRelease)
{
    ten(true);
    press(row(1));
    log.clear();
    move(row(2), Qt::LeftButton);
    move(row(3), Qt::LeftButton);
    EXPECT_EQ(selection(), (QList<int>{1, 2, 3}));
    // While dragging with multiple selection, the range grows without raising SelChange.
    EXPECT_TRUE(log.isEmpty());
    move(QPointF(30, 120), Qt::LeftButton);   // below the rows: the list scrolls by one row per move
    EXPECT_EQ(box->topIndex(), 1);
    // A move below the rows scrolls by one row and extends the range to the new bottom row, 5.
    EXPECT_EQ(selection(), (QList<int>{1, 2, 3, 4, 5}));
    release(QPointF(30, 120));
    // The release raises one SelChange and then MouseUp, with no Click.
    EXPECT_EQ(log, (QStringList{"SelChange", "MouseUp 1"}));
}

TEST_F(InputFixture, TrySetListIndexClampsToTheList)
{
    ten();
    struct { int in; int index; bool ok; } cases[] = {{12, 9, false}, {10, 9, false}, {-3, 0, false}, {4, 4, true}};
    for (auto& c : cases) {
        // Values outside 0 to 9 are clamped into that range and return false, and 10 is already
        // out of range.
        EXPECT_EQ(box->TrySetListIndex(c.in), c.ok) << c.in;
        EXPECT_EQ(box->ListIndex(), c.index) << c.in;
    }
}

TEST_F(InputFixture, FocusDecidesTheSoftSelectionAndIsTracked)
{
    ten();
    const int before = box->paintCount();
    box->UserControl_GotFocus();
    EXPECT_EQ(box->paintCount(), before);       // gaining the focus does not repaint
    box->UserControl_LostFocus();
    // Losing the focus repaints exactly once.
    EXPECT_EQ(box->paintCount(), before + 1);
}

TEST_F(InputFixture, ControlWithoutClientAreaSurvivesThePointer)
{
    make(200, 0);
    fill(3);
    move(QPointF(10, 5));
    press(QPointF(10, 5));
    // With no client area, a move and a press leave the index at 0.
    EXPECT_EQ(box->ListIndex(), 0);
}
