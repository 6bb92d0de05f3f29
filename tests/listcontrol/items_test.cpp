// Items, properties, methods, persistence and the auto-refresh timer of the list control.
#include "list_fixture.h"
#include <QDir>
#include <QFontMetricsF>

using namespace station;
using namespace station::testing;

// Each of the three checks made after fill(3) and Clear relies on Clear also dropping the
// selection, not just the items, so no stale index survives.
TEST_F(ListFixture, EmptyListReadsAsNothing)
{
    make();
    EXPECT_EQ(box->ListCount(), 0);
    EXPECT_EQ(box->ListIndex(), -1);
    EXPECT_EQ(box->Text(), "");
    // fill switches AutoRefresh off, adds the items and then calls Refresh, so Clear here empties
    // a list that was already laid out.
    fill(3);
    box->Clear();
    EXPECT_EQ(box->ListCount(), 0);
    EXPECT_EQ(box->SelCount(), 0);
    EXPECT_EQ(box->ListIndex(), -1);
}

TEST_F(ListFixture, ItemRecordsKeepTextIconAndFlag)
{
    make();
    box->setAutoRefresh(false);
    ASSERT_TRUE(box->AddItem("Data", -1, 3, true));
    ASSERT_TRUE(box->AddItem("Film", -1));
    // Each item is kept as one string of text, icon and bold flag joined by "<%S%>"; an item added
    // without an icon gets -1 and without a flag gets False, as the second record shows.
    EXPECT_EQ(box->items(), (QStringList{"Data<%S%>3<%S%>True", "Film<%S%>-1<%S%>False"}));
    EXPECT_EQ(box->ListIcon(0), 3);
    EXPECT_TRUE(box->ListBold(0));
    EXPECT_FALSE(box->ListBold(1));
    box->setList(0, "Clips");
    EXPECT_EQ(box->items().first(), "Clips<%S%>3<%S%>True");
    // Index 0 inserts before the current first item instead of appending, so "Top" pushes the
    // other two items down.
    ASSERT_TRUE(box->AddItem("Top", 0));
    EXPECT_EQ(texts(*box), (QStringList{"Top", "Clips", "Film"}));

    // The separator is not escaped: it shifts the fields that follow it.
    ASSERT_TRUE(box->AddItem("a<%S%>b"));
    // ok starts out true so that reading false proves ListIcon cleared it: the stored record is
    // "a<%S%>b<%S%>-1<%S%>False", so the icon field reads "b", which is no number.
    bool ok = true;
    box->ListIcon(3, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(box->List(3), "a");
}

TEST_F(ListFixture, OutOfRangeIndexesAreRefusedAndLeaveTheListAlone)
{
    make();
    fill(3);
    const QStringList before = box->items();
    // With three items, index 3 is refused even though it is the end of the list; only
    // 0..ListCount-1 insert, and -1 appends.
    EXPECT_FALSE(box->AddItem("x", 3));
    EXPECT_FALSE(box->AddItem("x", -2));
    EXPECT_FALSE(box->Remove(7));
    EXPECT_FALSE(box->setListIcon(3, 1));
    EXPECT_FALSE(box->setListBold(-1, true));
    bool ok = true;
    box->ListIcon(9, &ok);
    EXPECT_FALSE(ok);
    // A read past the end gives an empty string rather than failing.
    EXPECT_EQ(box->List(5), "");
    // The snapshot taken before the calls proves that none of the refused calls touched a record.
    EXPECT_EQ(box->items(), before);
}

TEST_F(ListFixture, ListIndexOutsideTheListChangesNothing)
{
    make();
    fill(4);
    box->setListIndex(2);
    int changes = 0;
    box->SelChange = [&] { ++changes; };
    // 4 is one past the last of four items, and -1 would mean no row; both are ignored, so the
    // index stays 2 and SelChange never fires.
    box->setListIndex(4);
    box->setListIndex(-1);
    EXPECT_EQ(box->ListIndex(), 2);
    EXPECT_EQ(changes, 0);
    QStringList names;
    box->PropertyChanged = [&](const QString& n) { names << n; };
    int clicks = 0;
    box->Click = [&] { ++clicks; };
    // A valid index fires SelChange once and reports the ListIndex property, but it raises no
    // Click, and the selection then holds only that row.
    box->setListIndex(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(names, QStringList{"ListIndex"});
    EXPECT_EQ(box->SelCount(), 1);
    EXPECT_EQ(box->SelItem(0), 1);
}

TEST_F(ListFixture, ThirtyItemsInAHundredAndTenPixels)
{
    make(200, 110);
    fill(30);
    // Five rows fit in 110 pixels, so with 30 items the vertical bar (bar 1) pages by five.
    EXPECT_EQ(box->VisibleRows(), 5);
    auto& bars = box->scrollBars();
    EXPECT_EQ(bars.ScrollMin(1), 0);
    EXPECT_EQ(bars.ScrollLargeChange(1), 5);
    EXPECT_EQ(bars.ScrollMax(1), 29);   // ListCount - VisibleRows + 4
    // Setting the bar far past its maximum still leaves the top row at 25 = 30 - 5, so the last
    // page shows items 25 to 29; the top row never reaches the bar maximum of 29.
    bars.setScrollValue(1, 100);
    EXPECT_EQ(box->topIndex(), 25);
    bars.setScrollValue(1, 0);
    // Row 12 lies below the visible rows 0..4, so the list scrolls just far enough to make it the
    // last of five visible rows: the top becomes 12 - 5 + 1 = 8.
    box->setListIndex(12);
    EXPECT_EQ(box->topIndex(), 8);
    // Row 3 lies above the top row 8, so the list scrolls up until row 3 is the first visible row.
    box->setListIndex(3);
    EXPECT_EQ(box->topIndex(), 3);
}

TEST_F(ListFixture, ShortListShowsADisabledBarUnlessBarsAutoHide)
{
    make();
    box->setAutoHideScrollBars(false);
    fill(2);
    // Two items fit without scrolling, yet with auto-hide off the vertical bar stays visible but
    // disabled; turning auto-hide on then hides it.
    EXPECT_TRUE(box->scrollBars().barShown(1));
    EXPECT_FALSE(box->scrollBars().barEnabled(1));
    box->setAutoHideScrollBars(true);
    EXPECT_FALSE(box->scrollBars().barShown(1));
}

TEST_F(ListFixture, PathComparesBeforeAddingTheSeparator)
{
    make();
    const QString media = fp.path("Media");
    QDir().mkpath(media + "/Sport");
    box->setMode(2);
    QStringList names;
    box->PropertyChanged = [&](const QString& n) { names << n; };
    // In Mode 2 the control lists the subfolders of Path and stores the path with a trailing "/"
    // added.
    box->setPath(media);
    EXPECT_EQ(box->Path(), media + "/");
    EXPECT_EQ(texts(*box), QStringList{"Sport"});
    QDir().mkpath(media + "/News");
    box->setPath(media + "/");   // same as stored: nothing happens
    EXPECT_EQ(texts(*box), QStringList{"Sport"});
    box->setPath(media);         // differs from the stored text: listed again
    EXPECT_EQ(texts(*box), (QStringList{"News", "Sport"}));
    // Only the first and third calls report Path; the second matched the stored text and raised no
    // notification.
    EXPECT_EQ(names, (QStringList{"Path", "Path"}));
    // After the listing is refreshed, Text reads "News", the first folder, so Path plus Text gives
    // that folder's full path.
    EXPECT_EQ(box->Path() + box->Text(), media + "/News");
}

TEST_F(ListFixture, NewInstancePathIsTheProgramFolder)
{
    make();
    // A new control starts in the program folder, with the separator already added.
    EXPECT_EQ(box->Path(), fp.appPath() + "/");
}

TEST_F(ListFixture, PathIsIgnoredInMode5AndEmptiesAModeZeroList)
{
    make();
    fill(3);
    // In Mode 0 setting a path lists nothing and only empties the items.
    box->setPath(fp.path("x"));
    EXPECT_EQ(box->ListCount(), 0);
    // The drive source reports no volumes, so Mode 5 has nothing to list; in that mode setPath
    // leaves Path as it was.
    box->driveSource = [] { return QList<mc::VolumeInfo>{}; };
    box->setMode(5);
    const QString before = box->Path();
    box->setPath("/somewhere");
    EXPECT_EQ(box->Path(), before);
}

TEST_F(ListFixture, ModeChangesRefillOrEmpty)
{
    make();
    QDir().mkpath(fp.path("A"));
    fill(2);
    box->setMode(2);
    EXPECT_EQ(texts(*box), QStringList{"A"});
    // In Mode 2 AddItem reports success, yet the count stays at the single listed folder, so an
    // item added by hand is not kept.
    EXPECT_TRUE(box->AddItem("ignored"));
    EXPECT_EQ(box->ListCount(), 1);
    box->setMode(3);
    box->Clear();   // does nothing in Mode 3
    EXPECT_EQ(box->Mode(), 3);
    box->setMode(2);
    // Clear in Mode 2 keeps the folder listing, and switching back to Mode 0 is what empties the
    // list.
    box->Clear();
    EXPECT_EQ(box->ListCount(), 1);
    box->setMode(0);
    EXPECT_EQ(box->ListCount(), 0);
}

TEST_F(ListFixture, TallFontRaisesTheRowHeight)
{
    make();
    QFont f = box->Font();
    f.setPixelSize(40);
    // th is the line height of a 40-pixel font, rounded through mc::R in the same way the row
    // height is expected to be.
    const int th = mc::R(QFontMetricsF(f).height());
    box->setFont(f);
    EXPECT_EQ(box->RowHeight(), th);
    QFont small = f;
    small.setPixelSize(13);
    box->setFont(small);
    EXPECT_EQ(box->RowHeight(), th);   // a smaller font keeps the row height
    // A requested height of 5 is below the line height of the current 13-pixel font, so the row
    // height becomes that line height instead.
    box->setRowHeight(5);
    EXPECT_EQ(box->RowHeight(), mc::R(QFontMetricsF(small).height()));
}

TEST_F(ListFixture, FilterSetToItsValueNotifiesWithoutListing)
{
    make();
    fp.writeFile("a.swf");
    box->setMode(3);
    // Mode 3 lists the files of Path that match the filter, here a.swf.
    box->setFilter("*.swf");
    EXPECT_EQ(texts(*box), QStringList{"a.swf"});
    fp.writeFile("b.swf");
    QStringList names;
    box->PropertyChanged = [&](const QString& n) { names << n; };
    // Setting the same filter again still reports Filter but does not refresh the listing, so
    // b.swf, written after the first listing, stays unlisted.
    box->setFilter("*.swf");
    EXPECT_EQ(names, QStringList{"Filter"});
    EXPECT_EQ(texts(*box), QStringList{"a.swf"});
    box->setShowHiddenFiles(false);   // refills even when unchanged
    EXPECT_EQ(texts(*box), (QStringList{"a.swf", "b.swf"}));
}

TEST_F(ListFixture, ReplacingTheIconOfTheLastItemKeepsItLast)
{
    make();
    fill(3);
    QStringList names;
    box->PropertyChanged = [&](const QString& n) { names << n; };
    // Each setter rewrites only the last record in place, and each reports its own property name.
    ASSERT_TRUE(box->setListIcon(2, 7));
    ASSERT_TRUE(box->setListBold(2, true));
    EXPECT_EQ(box->items().last(), "Item 2<%S%>7<%S%>True");
    EXPECT_EQ(names, (QStringList{"ListIcon", "ListBold"}));
}

TEST_F(ListFixture, SelectAllAndClearSelection)
{
    make();
    fill(3);
    int changes = 0;
    box->SelChange = [&] { ++changes; };
    // SelectAll on three items selects rows 0 to 2 in order.
    box->SelectAll();
    EXPECT_EQ(box->SelCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box->SelItem(i), i);
    box->setListIndex(1);
    box->SelectAll();
    // ClearSelection keeps the current row 1 selected; the count of 4 is one SelChange each for
    // SelectAll, setListIndex, SelectAll and ClearSelection.
    box->ClearSelection();
    EXPECT_EQ(box->SelCount(), 1);
    EXPECT_EQ(box->SelItem(0), 1);
    EXPECT_EQ(changes, 4);
}

TEST_F(ListFixture, RemoveTakesTheCurrentItemAndKeepsTheListSorted)
{
    make();
    // SortOrder -1 sorts ascending; fill(0) only turns AutoRefresh off, so the items are added
    // unsorted and are sorted by the Refresh that follows.
    box->setSortOrder(-1);
    fill(0);
    for (QString t : {"b", "A", "c", "B"}) box->AddItem(t);
    box->Refresh();
    EXPECT_EQ(texts(*box), (QStringList{"A", "b", "B", "c"}));   // stable: b before B as added
    box->setListIndex(1);
    // Remove without an index takes the current row, which is "b" at index 1.
    ASSERT_TRUE(box->Remove());
    EXPECT_EQ(texts(*box), (QStringList{"A", "B", "c"}));
}

TEST_F(ListFixture, SortOrderSortsCaseInsensitivelyBothWays)
{
    struct { int order; QStringList want; } cases[] = {
        {-1, {"A", "b", "c"}}, {1, {"c", "b", "A"}}, {0, {"b", "A", "c"}}, {2, {"b", "A", "c"}}};
    for (auto& c : cases) {
        // make is called for every case, so each sort starts from a new control with its own
        // items.
        make();
        fill(0);
        for (QString t : {"b", "A", "c"}) box->AddItem(t);
        box->setSortOrder(c.order);
        EXPECT_EQ(texts(*box), c.want) << c.order;
    }
}

TEST_F(ListFixture, BurstOfAdditionsIsLaidOutOnceFiveTicksAfterTheLast)
{
    make(200, 300);   // room for every row: no scroll bar appears to change the layout
    // The paint count taken before the additions lets the test count the layouts that the timer
    // causes.
    const int before = box->paintCount();
    for (int i = 0; i < 10; ++i) box->AddItem(QString::number(i));
    EXPECT_EQ(box->paintCount(), before);   // adding does not paint
    // 50 ms is less than five ticks of 15.625 ms (78.125 ms), so the timer has not fired yet when
    // the next item is added.
    fp.fakeClock.advanceMs(50);
    box->AddItem("late");                   // arms the timer again
    fp.fakeClock.advanceMs(70);             // four ticks of 15.625 ms since the last addition
    EXPECT_EQ(box->paintCount(), before);
    // 80 ms have now passed since the last addition, which is at least 78.125 ms, so exactly one
    // layout happens.
    fp.fakeClock.advanceMs(10);             // the fifth
    EXPECT_EQ(box->paintCount(), before + 1);
    // The timer fires once and then switches itself off: a further second brings no paint, and no
    // timer stays enabled.
    fp.fakeClock.advanceMs(1000);
    EXPECT_EQ(box->paintCount(), before + 1);
    EXPECT_EQ(fp.fakeClock.enabledTimers(), 0);
}

TEST_F(ListFixture, MultiSelectSetterKeepsOnlyTheCurrentRow)
{
    make();
    fill(4);
    box->SelectAll();
    box->setListIndex(2);
    box->SelectAll();
    // Turning MultiSelect on drops the earlier SelectAll and keeps only the current row 2.
    box->setMultiSelect(true);
    EXPECT_EQ(box->SelCount(), 1);
    EXPECT_EQ(box->SelItem(0), 2);
}

TEST(McListBoxPersistence, SavesAndLoadsInTheControlsOrder)
{
    FakePlatform fp;
    McListBox saved;
    saved.InitProperties();
    saved.setRowHeight(30);
    saved.setSelColor(0x0000FF);
    saved.setGridLines(true);
    saved.setFilter("*.swf");
    saved.setMultiSelect(true);
    MemoryPropertyBag bag;
    // WriteProperties asks for every property in a fixed order, recorded by the bag in writes, but
    // stores only the values that differ from the defaults set by InitProperties.
    saved.WriteProperties(bag);
    const QStringList writeOrder{
        "Picture", "Font", "BackColor", "ForeColor", "SelColor", "SelForeColor", "StrechIcon", "Appearance",
        "BorderStyle", "FullRowSelect", "SortOrder", "IconFocus", "TextAlignment", "RowHeight", "GridLines",
        "GridColor", "BackGradient", "SelGradient", "BackGradientCol", "SelGradientCol", "MultiSelect",
        "FocusRectangle", "ShowIcon", "SelectionStyle", "FlatScrollBar", "AutoHideScrollBars", "Mode", "Path",
        "IconExtractSize", "Filter", "AutoRefresh", "ShowSystemFiles", "ShowHiddenFiles"};
    EXPECT_EQ(bag.writes, writeOrder);
    EXPECT_FALSE(bag.values.contains("BackColor"));   // defaults are not stored

    // Path is replaced in the bag, so the loaded control receives a path that has no trailing
    // separator.
    bag.values.insert("Path", "/stored/as/is");
    McListBox loaded;
    loaded.driveSource = [] { return QList<mc::VolumeInfo>{}; };
    loaded.ReadProperties(bag);
    const QStringList readOrder{
        "Picture", "Font", "BackColor", "ForeColor", "SelColor", "SelForeColor", "StrechIcon", "Appearance",
        "BorderStyle", "FullRowSelect", "SortOrder", "IconFocus", "TextAlignment", "RowHeight", "GridLines",
        "GridColor", "BackGradient", "SelGradient", "BackGradientCol", "SelGradientCol", "MultiSelect",
        "FocusRectangle", "ShowIcon", "SelectionStyle", "AutoHideScrollBars", "FlatScrollBar", "IconExtractSize",
        "Mode", "Path", "Filter", "AutoRefresh", "ShowSystemFiles", "ShowHiddenFiles"};
    // The read order is not the write order: AutoHideScrollBars comes before FlatScrollBar, and
    // IconExtractSize before Mode and Path.
    EXPECT_EQ(bag.reads, readOrder);
    EXPECT_EQ(loaded.RowHeight(), 30);
    EXPECT_EQ(loaded.SelColor(), 0x0000FFu);
    EXPECT_TRUE(loaded.GridLines());
    EXPECT_TRUE(loaded.MultiSelect());
    EXPECT_EQ(loaded.Filter(), "*.swf");
    EXPECT_EQ(loaded.Path(), "/stored/as/is");   // used as saved, no separator added
    // Properties missing from the bag, such as BackColor, load with their default values.
    EXPECT_EQ(loaded.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(loaded.ForeColor(), 0x80000012u);
    EXPECT_EQ(loaded.GridColor(), 0x8000000Fu);
    EXPECT_EQ(loaded.SelectionStyle(), 1);
    EXPECT_TRUE(loaded.IconFocus());
    EXPECT_TRUE(loaded.AutoRefresh());
}
