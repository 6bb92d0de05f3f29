/*
 * Checks ListView, a report-view list whose rows are numbered from 1 and whose column widths are
 * given in twips. The fixture adds the playlist's five columns, shows the window, and records the
 * row of each ItemClick and the count of DblClick. This lets each test tell what changes made from
 * code raise and what operator input raises. Each row is added with a text, four sub-item texts
 * and small-icon index 1.
 */
#include "platform/qt/controls_listview.h"
#include <QHeaderView>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

using namespace station;

namespace {

// A shown report-view list with the playlist's five columns and a few rows, recording its events.
struct ListFixture : ::testing::Test {
    ListView lv;
    QList<int> clicks;
    int dblClicks = 0;

    void SetUp() override
    {
        for (const char* c : {"Start Time", "Duration", "End Time", "File Name", "File Path"}) lv.AddColumn(c, 1500);
        lv.resize(600, 300);
        lv.ItemClick = [this](int i) { clicks << i; };
        lv.DblClick = [this] { ++dblClicks; };
        lv.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    }
    void addRows(const QStringList& texts)
    {
        for (const QString& t : texts) lv.Add(t, {"0:30:0", "x", "name " + t, "/m/" + t + ".avi"}, 1);
    }
    // ListView rows count from 1 but topLevelItem counts from 0, hence the minus one.
    QPoint centreOf(int index) { return lv.visualItemRect(lv.topLevelItem(index - 1)).center(); }
    void operatorClick(int index) { QTest::mouseClick(lv.viewport(), Qt::LeftButton, {}, centreOf(index)); }
};

} // namespace

TEST_F(ListFixture, ColumnsCarryTheirTextsAndWidthsInTwips)
{
    EXPECT_EQ(lv.ColumnCount(), 5);
    EXPECT_EQ(lv.ColumnText(1), "Start Time");
    EXPECT_EQ(lv.ColumnText(5), "File Path");
    // A column number past the count gives an empty text rather than failing, as Text does for
    // rows 0 and 3 below.
    EXPECT_EQ(lv.ColumnText(6), "");
    EXPECT_EQ(lv.header()->sectionSize(0), 100);   // 1500 twips at 15 twips per pixel
}

TEST_F(ListFixture, RowsAreNumberedFromOneWithTheirSubItems)
{
    addRows({"09:00:00 PM", "10:00:00 PM"});
    ASSERT_EQ(lv.Count(), 2);
    EXPECT_EQ(lv.Text(2), "10:00:00 PM");
    EXPECT_EQ(lv.SubItem(2, 4), "/m/10:00:00 PM.avi");
    EXPECT_EQ(lv.SubItems(1), (QStringList{"0:30:0", "x", "name 09:00:00 PM", "/m/09:00:00 PM.avi"}));
    EXPECT_EQ(lv.Text(0), "");
    EXPECT_EQ(lv.Text(3), "");
    EXPECT_EQ(lv.SmallIcon(1), 1);

    // Insert returns the row it put the text at, or 0 when the row is past Count plus one. With
    // three rows Insert(4) appends, and with four rows Insert(6) is refused. Remove of a row that
    // is not there returns false.
    EXPECT_EQ(lv.Insert(1, "first"), 1);
    EXPECT_EQ(lv.Text(1), "first");
    EXPECT_EQ(lv.Insert(4, "last"), 4);
    EXPECT_EQ(lv.Insert(6, "beyond"), 0);
    EXPECT_TRUE(lv.Remove(1));
    EXPECT_FALSE(lv.Remove(9));
    EXPECT_EQ(lv.Text(1), "09:00:00 PM");
    lv.Clear();
    EXPECT_EQ(lv.Count(), 0);
}

// Icon indexes count from 1 into the image list: index 1 shows the only image, and index 0 shows
// none.
TEST_F(ListFixture, SmallIconsComeFromTheImageList)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    addRows({"a", "b"});
    EXPECT_TRUE(lv.topLevelItem(0)->icon(0).isNull());   // no image list yet
    lv.SetSmallIcons({QIcon(red)});
    EXPECT_FALSE(lv.topLevelItem(0)->icon(0).isNull());
    lv.SetSmallIcon(2, 0);
    EXPECT_TRUE(lv.topLevelItem(1)->icon(0).isNull());
}

TEST_F(ListFixture, FindItemMatchesWholeWordsAtTheStartWithoutCase)
{
    addRows({"12/31/2024-09:00:00 PM", "Alpha", "alphabet", "alpha beta", "09:00:00 PM", "09:00:00 pm"});
    // FindItem returns the first row from start on whose text, without regard to case, equals the
    // search text or begins with it followed by a blank or "-". It returns 0 when there is none.
    struct {
        const char* text;
        int start;
        int found;
    } cases[] = {
        {"09:00:00 PM", 1, 5},               // equality
        {"09:00:00 pm", 1, 5},               // without regard to case
        {"09:00:00 PM", 6, 6},               // from a start row on
        {"09:00:00 P", 1, 0},                // a cut word does not match
        {"alpha", 1, 2},                     // "Alpha": the whole text
        {"alpha", 3, 4},                     // "alphabet" is skipped, "alpha beta" ends the word at the blank
        {"12/31/2024", 1, 1},                // the date part of a schedule key ends at "-"
        {"beta", 1, 0},                      // only at the start of the text
        {"", 1, 0},
        {"missing", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(lv.FindItem(c.text, c.start), c.found) << c.text << " from " << c.start;
}

// Each of these calls changes the selection or the view from code, and none of them reaches
// ItemClick.
TEST_F(ListFixture, SelectingFromCodeRaisesNothing)
{
    addRows({"a", "b", "c"});
    lv.SetSelected(2, true);
    lv.SetSelectedItem(3);
    lv.EnsureVisible(1);
    lv.Remove(1);
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(lv.SelectedItem(), 2);   // "c" moved up to row 2
}

// A click reports its 1-based row and Down reports the row it moves to. A double-click raises
// DblClick, which carries no row.
TEST_F(ListFixture, OperatorClickAndKeysRaiseItemClickWithTheRow)
{
    addRows({"a", "b", "c"});
    operatorClick(2);
    EXPECT_EQ(clicks, (QList<int>{2}));
    EXPECT_EQ(lv.SelectedItem(), 2);
    lv.setFocus();
    QTest::keyClick(&lv, Qt::Key_Down);
    EXPECT_EQ(clicks, (QList<int>{2, 3}));
    QTest::keyClick(&lv, Qt::Key_Down);   // already on the last row: nothing moves, nothing fires
    EXPECT_EQ(clicks.size(), 2);
    QTest::mouseDClick(lv.viewport(), Qt::LeftButton, {}, centreOf(1));
    EXPECT_EQ(dblClicks, 1);
}

// The handler clears and refills the list from inside the click it is handling. The list must end
// with the three new rows rather than fail over the row it was reporting.
TEST_F(ListFixture, HandlerMayReloadTheListWhileItRuns)
{
    addRows({"a", "b"});
    lv.ItemClick = [this](int) {
        lv.Clear();
        addRows({"x", "y", "z"});
    };
    operatorClick(1);
    EXPECT_EQ(lv.Count(), 3);
}

// In single-select mode, selecting row 3 drops row 1, and unselecting row 3 leaves SelectedItem at
// 0, meaning none.
TEST_F(ListFixture, SingleSelectReplacesTheSelection)
{
    addRows({"a", "b", "c"});
    lv.SetSelected(1, true);
    lv.SetSelected(3, true);
    EXPECT_EQ(lv.SelectedItems(), (QList<int>{3}));
    lv.SetSelected(3, false);
    EXPECT_EQ(lv.SelectedItem(), 0);
}

// With multi-select, SelectedItem is the current row while that row is selected, and otherwise the
// first selected row. SetSelectedItem replaces the whole selection, and 0 clears it.
TEST_F(ListFixture, MultiSelectAddsRowsAndTheNewestIsTheSelectedItem)
{
    lv.SetMultiSelect(true);
    addRows({"a", "b", "c", "d"});
    lv.SetSelected(1, true);
    lv.SetSelected(3, true);
    EXPECT_EQ(lv.SelectedItems(), (QList<int>{1, 3}));
    EXPECT_EQ(lv.SelectedItem(), 3);
    lv.SetSelected(3, false);
    EXPECT_EQ(lv.SelectedItem(), 1);      // the current row is no longer selected: the first selected one
    EXPECT_EQ(lv.CurrentItem(), 3);
    lv.SetSelectedItem(4);
    EXPECT_EQ(lv.SelectedItems(), (QList<int>{4}));
    lv.SetSelectedItem(0);
    EXPECT_TRUE(lv.SelectedItems().isEmpty());
}

// With 200 rows in a view 300 pixels high, row 180 (topLevelItem 179) starts outside the viewport.
// EnsureVisible must scroll until the row's whole rectangle fits.
TEST_F(ListFixture, EnsureVisibleScrollsALongListToTheRow)
{
    for (int i = 1; i <= 200; ++i) lv.Add(QString::number(i));
    const QRect view = lv.viewport()->rect();
    EXPECT_FALSE(view.intersects(lv.visualItemRect(lv.topLevelItem(179))));
    lv.EnsureVisible(180);
    EXPECT_TRUE(view.contains(lv.visualItemRect(lv.topLevelItem(179))));
}
