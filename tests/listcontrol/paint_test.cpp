// The painting pass checked on the rendered image at the pixel coordinates of its geometry.
#include "list_fixture.h"
#include <QDir>
#include <QFontMetricsF>

using namespace station;
using namespace station::testing;

namespace {
constexpr QRgb kWhite = 0xFFFFFF;
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }
} // namespace

class PaintFixture : public ListFixture {
protected:
    McListBox& grid(int items, int w = 200, int h = 100)
    {
        make(w, h);
        box->setGridColor(0x0000FF);   // red
        box->setGridLines(true);
        fill(items);
        return *box;
    }
    int W() const { return box->clientRect().width(); }
};

TEST_F(PaintFixture, RowsStretchToAPitchOfTwentyFivePixels)
{
    grid(3);
    EXPECT_EQ(box->VisibleRows(), 4);
    const QRgb red = rgb(255, 0, 0);
    for (int y : {0, 25, 50}) {
        EXPECT_EQ(pixel(0, y), red) << y;
        EXPECT_EQ(pixel(W() - 1, y), red) << y;
    }
    EXPECT_EQ(pixel(0, 72), red);      // the closing line: last row's y + RowHeight
    EXPECT_NE(pixel(0, 75), red);
    EXPECT_NE(pixel(0, 24), red);
}

TEST_F(PaintFixture, OneRowBelowTheVisibleAreaIsPaintedToo)
{
    grid(6);
    const QRgb red = rgb(255, 0, 0);
    EXPECT_EQ(pixel(0, 75), red);
    // Rows at 0, 25, 50, 75 and a fifth at 100: the closing line lies at 122, so nothing at 97.
    EXPECT_NE(pixel(0, 97), red);
    box->scrollBars().setScrollValue(1, 2);
    box->Refresh();
    EXPECT_EQ(pixel(0, 75), red);
    EXPECT_EQ(box->topIndex(), 2);
}

TEST_F(PaintFixture, EmptyListShowsOneGridLineAtTheRowHeight)
{
    grid(0);
    EXPECT_EQ(pixel(5, 22), rgb(255, 0, 0));
    EXPECT_EQ(pixel(5, 0), kWhite);
    EXPECT_EQ(box->scrollBars().ScrollValue(0), 0);
    EXPECT_FALSE(box->scrollBars().barShown(0));
    box->setAutoHideScrollBars(false);
    EXPECT_TRUE(box->scrollBars().barShown(0));
    EXPECT_FALSE(box->scrollBars().barEnabled(0));
}

TEST_F(PaintFixture, SoftSelectionColoursWithAndWithoutFocus)
{
    make(200, 100);
    fill(3);
    box->setMultiSelect(true);
    box->SelectAll();
    box->setListIndex(1);
    box->SelectAll();           // rows 0, 1 and 2 selected, row 1 current
    const int w = W();
    const QRgb outline = rgb(25, 137, 250);
    struct { bool focus; QRgb current, other; } cases[] = {
        {true, rgb(120, 187, 255), rgb(165, 210, 255)},
        {false, rgb(188, 221, 255), rgb(188, 221, 255)},
    };
    for (auto& c : cases) {
        if (c.focus) box->UserControl_GotFocus();
        else box->UserControl_LostFocus();
        box->Refresh();
        // Row 1: Rectangle(1, 26, W, 50): outline on its edges, the fill inside (right of the text).
        EXPECT_EQ(pixel(1, 30), outline);
        EXPECT_EQ(pixel(w - 1, 30), outline);
        EXPECT_EQ(pixel(w - 10, 26), outline);
        EXPECT_EQ(pixel(w - 10, 49), outline);
        EXPECT_EQ(pixel(w - 10, 40), c.current) << c.focus;
        EXPECT_EQ(pixel(w - 10, 15), c.other) << c.focus;   // row 0
        EXPECT_EQ(pixel(0, 30), kWhite);
        EXPECT_EQ(pixel(w - 10, 25), kWhite);
    }
}

TEST_F(PaintFixture, OtherSelectionStylesFillWithTheSelectionColour)
{
    make(200, 100);
    fill(3);
    box->setListIndex(0);
    box->setSelectionStyle(0);
    box->setSelColor(0x00FF00);
    EXPECT_EQ(pixel(1, 10), rgb(0, 255, 0));
    EXPECT_EQ(pixel(W() - 10, 10), rgb(0, 255, 0));
}

TEST_F(PaintFixture, GradientSelectionRunsFromItsSecondColour)
{
    make(200, 100);
    fill(3);
    box->setFullRowSelect(true);
    box->setSelColor(0x0000FF);          // red
    box->setSelGradientCol(0xFF0000);    // blue
    box->setSelGradient(1);
    box->setListIndex(1);
    EXPECT_EQ(pixel(0, 26), rgb(0, 0, 255));      // start: SelGradientCol at the left
    EXPECT_EQ(pixel(W() - 1, 26), rgb(255, 0, 0)); // end: SelColor at the right
    EXPECT_EQ(pixel(0, 25), kWhite);              // the row's own top line stays
    EXPECT_EQ(pixel(0, 50), rgb(0, 0, 255));      // R(P) = 25 rows high: reaches y 50
}

TEST_F(PaintFixture, BackgroundGradientCoversThePicture)
{
    make(200, 100);
    QPixmap pic(10, 10);
    pic.fill(Qt::red);
    box->setPicture(pic);
    EXPECT_EQ(pixel(3, 3), rgb(255, 0, 0));
    box->setBackGradientCol(0x000000);
    box->setBackGradient(3);
    EXPECT_EQ(pixel(3, 0), rgb(0, 0, 0));          // start colour at the top
    EXPECT_EQ(pixel(3, 99), kWhite);               // BackColor at the bottom
}

TEST_F(PaintFixture, FocusRectangleIsDottedAroundTheCurrentRow)
{
    make(200, 100);
    fill(3);
    box->setSelectionStyle(0);
    box->setSelColor(0xFFFFFF);      // selection as white as the background
    box->setListIndex(0);
    box->setFocusRectangle(true);
    // DrawFocusRect(-1, 0, W + 1, 26): top edge at y 0, bottom edge at y 25, every other pixel inverted.
    EXPECT_EQ(pixel(10, 0), rgb(0, 0, 0));
    EXPECT_EQ(pixel(11, 0), kWhite);
    EXPECT_EQ(pixel(W() - 11, 25), rgb(0, 0, 0));
    EXPECT_EQ(pixel(W() - 10, 25), kWhite);
}

TEST_F(PaintFixture, TreeRowsGetAnIconFrameAndDrivesTheirLabel)
{
    make(900, 100);   // wide enough for the drive's label: no horizontal bar
    const QString c = fp.path("c");
    QDir().mkpath(c + "/Data");
    box->driveSource = [c] {
        mc::VolumeInfo v;
        v.root = c;
        return QList<mc::VolumeInfo>{v};
    };
    box->setMode(4);
    const QFontMetricsF fm(box->Font());
    EXPECT_EQ(box->MaxRight(), mc::R(fm.horizontalAdvance("Local Disc (" + c + ")")));
    box->setListIndex(0);
    box->UserControl_DblClick();
    ASSERT_EQ(box->ListCount(), 2);
    ASSERT_EQ(box->clientRect().height(), 100);
    // Row 1 (y 25) is Data, one level deep: RowX 22, its frame Rectangle(23, 26, 47, 50) in grey text colour.
    const QRgb grey = mc::resolve(mc::kSysColor | 17, box->palette()) & 0xFFFFFF;
    EXPECT_EQ(pixel(23, 27), grey);
    EXPECT_EQ(pixel(30, 26), grey);
    EXPECT_EQ(pixel(30, 49), grey);
    EXPECT_EQ(pixel(24, 28), kWhite);
    EXPECT_EQ(pixel(11, 25), grey);   // the level's guide line in the middle of its indent column
}

TEST_F(PaintFixture, WideTextSetsTheHorizontalRange)
{
    make(100, 100);
    box->setAutoRefresh(false);
    const QString wide(40, QChar('W'));
    box->AddItem(wide);
    box->Refresh();
    const int tw = mc::R(QFontMetricsF(box->Font()).horizontalAdvance(wide));
    EXPECT_EQ(box->MaxRight(), tw);
    EXPECT_TRUE(box->scrollBars().barShown(0));
    EXPECT_EQ(box->scrollBars().ScrollMax(0), mc::R(tw + 50 - W()) + 15);   // the page is added
}

TEST_F(PaintFixture, DesignTimeShowsAPlaceholderRow)
{
    box = std::make_unique<McListBox>();
    box->setUserMode(false);
    box->InitProperties();
    box->resize(200, 100);
    box->Refresh();
    EXPECT_EQ(box->ListCount(), 1);
    EXPECT_EQ(box->List(0), "McListBox");
    EXPECT_EQ(box->SelCount(), 1);
}

TEST_F(PaintFixture, IconsAreCachedByExtension)
{
    make(300, 200);
    for (QString f : {"Readme.TXT", "notes.txt", "setup.exe", "tool.EXE"}) fp.writeFile("files/" + f);
    box->setMode(3);
    box->setPath(fp.path("files"));
    box->setShowIcon(true);
    const int first = box->iconExtractions();
    box->Refresh();
    EXPECT_EQ(box->iconExtractions() - first, 2);   // only the two programs are extracted again
    EXPECT_EQ(box->TextOffset(), mc::R(200.0 / 9 + 3));
}

TEST_F(PaintFixture, FoldersWithADotAreCachedUnderTheirSuffix)
{
    make(300, 200);
    for (QString f : {"Photos.2019", "Trip.2019", "Plain"}) QDir().mkpath(fp.path("pics/" + f));
    box->setMode(2);
    box->setPath(fp.path("pics"));
    const int before = box->iconExtractions();
    box->setShowIcon(true);
    EXPECT_EQ(box->iconExtractions() - before, 2);   // keys "2019" and "default"
}

TEST_F(PaintFixture, RenderedWidgetShowsTheImageInsideItsFrame)
{
    make(200, 100);
    box->setBorderStyle(512);
    fill(2);
    box->setListIndex(0);
    box->setSelectionStyle(0);
    box->setSelColor(0x00FF00);
    QImage shot(box->size(), QImage::Format_RGB32);
    box->render(&shot);
    const QPoint origin = box->clientRect().topLeft();
    EXPECT_EQ(origin, QPoint(2, 2));
    EXPECT_EQ(shot.pixel(origin + QPoint(150, 10)) & 0xFFFFFF, rgb(0, 255, 0));
}

TEST_F(PaintFixture, ImageListIconsAreCentredOrStretchedInTheirBox)
{
    make(200, 100);   // pitch 25: the icon box is R(25 - 4) = 21 pixels square at (RowX + 2, y + 2)
    QPixmap red(10, 10);
    red.fill(Qt::red);
    box->setImageList({red});
    box->setAutoRefresh(false);
    box->AddItem("with icon", -1, 1);
    box->AddItem("without", -1, -1);
    box->setShowIcon(true);
    EXPECT_EQ(box->TextOffset(), 28);
    const QRgb r = rgb(255, 0, 0);
    EXPECT_EQ(pixel(8, 8), r);      // R((21 - 10) / 2 + 2) = 8
    EXPECT_EQ(pixel(17, 17), r);
    EXPECT_EQ(pixel(7, 8), kWhite);
    EXPECT_EQ(pixel(18, 17), kWhite);
    EXPECT_EQ(pixel(12, 37), kWhite);   // row 1 names no icon
    box->setStrechIcon(true);
    EXPECT_EQ(pixel(2, 2), r);
    EXPECT_EQ(pixel(22, 22), r);
    EXPECT_EQ(pixel(23, 23), kWhite);
}
