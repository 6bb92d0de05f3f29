// The look of the control: the text format flags of TextAlignment, the frame of BorderStyle and Appearance.
#include "list_fixture.h"
#include <QFontMetricsF>
#include <QScrollBar>

using namespace station;
using namespace station::testing;
using station::mc::kSysColor;

namespace {

// The dark pixels of an image band: where text was drawn on a white ground.
QRect ink(const QImage& img, int top, int bottom)
{
    // Collects the bounding rectangle of every pixel darker than grey 128 within rows top to
    // bottom-1; the result stays empty when nothing was drawn.
    QRect box;
    for (int y = top; y < bottom && y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class LookFixture : public ListFixture {
protected:
    // One row of text, 40 pixels high, at the top of a list 300 x 100; a selected row looks like any other.
    void textRow()
    {
        make(300, 100);
        // Selection style 0, a white selection colour and black text make a selected row draw
        // black on white, like any other row.
        box->setSelectionStyle(0);
        box->setSelColor(0xFFFFFF);
        box->setSelForeColor(0);
        box->setForeColor(0);
        box->setRowHeight(40);
    }
    QRect drawn(const QString& text, unsigned flags)
    {
        // The control is built only on the first call; later calls reuse it and replace its single
        // item.
        if (!box) textRow();
        box->setAutoRefresh(false);
        box->Clear();
        box->AddItem(text);
        box->Refresh();
        // The flags are applied after the item is laid out, and the image copied next already
        // shows them.
        box->setTextAlignment(int(flags));
        last = box->image().copy();
        // Rows 0 to 49 cover the 40-pixel row, plus text that is allowed to run on below it.
        return ink(last, 0, 50);
    }
    int W() const { return box->clientRect().width(); }
    double lineHeight() const { return QFontMetricsF(box->Font()).height(); }
    QImage last;
};

TEST_F(LookFixture, HorizontalAlignment)
{
    // Flag values 2 and 3 both align right.
    struct { unsigned flags; const char* where; } cases[] = {{0, "left"}, {1, "centre"}, {2, "right"}, {3, "right"}};
    for (auto& c : cases) {
        const QRect r = drawn("Tag", c.flags);
        ASSERT_FALSE(r.isEmpty()) << c.flags;
        const QString where = c.where;
        // Left text is expected to start about 5 pixels in, centred text to sit at the middle of
        // 5..W, and right text to end at W-1, each within 3 pixels.
        const int offBy = where == "left"     ? std::abs(r.left() - 5)
                          : where == "centre" ? std::abs(r.center().x() - (5 + W()) / 2)
                                              : std::abs(r.right() - (W() - 1));
        EXPECT_LE(offBy, 3) << c.flags;
    }
}

TEST_F(LookFixture, SingleLineVerticalAlignment)
{
    // 0x20 draws a single line; adding 0x4 centres it vertically and 0x8 puts it at the bottom, so
    // the ink moves down each time.
    const QRect top = drawn("Tag", 0x20), centre = drawn("Tag", 0x24), bottom = drawn("Tag", 0x28);
    EXPECT_LT(top.top(), centre.top());
    EXPECT_LT(centre.top(), bottom.top());
    EXPECT_EQ(drawn("Tag", 0x04).top(), top.top());   // vertical alignment needs a single line
}

TEST_F(LookFixture, LineBreaksWordBreaksAndClipping)
{
    textRow();
    const double line = lineHeight();
    struct { const char* text; unsigned flags; int lines; } cases[] = {
        {"one\ntwo", 0, 2},
        {"one\r\ntwo", 0, 2},
        {"one\ntwo", 0x20, 1},   // single line: a line end breaks nothing
        {"alpha beta gamma delta epsilon zeta eta theta iota", 0, 1},
        {"alpha beta gamma delta epsilon zeta eta theta iota", 0x10, 2},
    };
    for (auto& c : cases) {
        const QRect r = drawn(c.text, c.flags);
        // One line of ink stays below the line height, while two lines go above it.
        if (c.lines == 1) EXPECT_LT(r.height(), line) << c.text << " " << c.flags;
        else EXPECT_GT(r.height(), line) << c.text << " " << c.flags;
    }
    // The text is clipped to its rectangle, which ends at the row height; 0x100 lets it run on below.
    EXPECT_LE(drawn("one\ntwo\nthree\nfour", 0).bottom(), 40);
    EXPECT_GT(drawn("one\ntwo\nthree\nfour", 0x100).bottom(), 41);
}

TEST_F(LookFixture, AmpersandMarksTheNextCharacterUnlessSwitchedOff)
{
    // With flags 0 the character after "&" is underlined, and 0x800 draws the "&" itself.
    const QRect marked = drawn("A&B", 0), plain = drawn("AB", 0), shown = drawn("A&B", 0x800);
    EXPECT_GT(marked.bottom(), plain.bottom());       // B is underlined
    EXPECT_LE(std::abs(marked.width() - plain.width()), 2);   // and the "&" is not shown
    EXPECT_GT(shown.width(), plain.width() + 3);
    EXPECT_EQ(drawn("A&B", 0x100000), plain);         // marks hidden
    const QRect only = drawn("A&B", 0x200000);        // only the mark
    EXPECT_GT(only.top(), plain.bottom() - 2);
    EXPECT_EQ(drawn("A&&B", 0).bottom(), plain.bottom());   // "&&" is a plain "&"
}

TEST_F(LookFixture, TabsEllipsesMeasuringAndReadingOrder)
{
    // 0x40 expands the tab, which widens the ink by more than 20 pixels.
    EXPECT_GT(drawn("a\tb", 0x40).width(), drawn("a\tb", 0).width() + 20);
    // 0x80: the second byte is the tab size in characters (here 16), not flags.
    EXPECT_GT(drawn("a\tb", 0x10C0).width(), drawn("a\tb", 0x40).width() + 20);
    EXPECT_TRUE(drawn("Tag", 0x400).isEmpty());   // measures only

    const QString wide(60, u'W');
    drawn(wide, 0);
    const QImage clipped = last;
    // Each of these flags changes how the 60-character text ends, compared with the plain clipping
    // of flags 0.
    for (unsigned flags : {0x8000u, 0x4000u, 0x40000u}) {
        drawn(wide, flags);
        EXPECT_NE(last, clipped) << flags;
    }
    drawn("abc!", 0);
    const QImage ltr = last;
    // 0x20000 changes the drawing of the same text, so the image differs from the left-to-right
    // one.
    drawn("abc!", 0x20000);
    EXPECT_NE(last, ltr);
}

TEST_F(LookFixture, BorderStyleBitsShapeTheFrame)
{
    make(200, 100);
    const QPalette& pal = box->palette();
    auto sys = [&](int i) { return mc::resolve(kSysColor | unsigned(i), pal) & 0xFFFFFF; };
    struct { int style; int frame; } cases[] = {
        {0, 0}, {0x200, 2}, {0x20000, 1}, {0x20200, 3}, {0x1, 3}, {0x20001, 3}, {0x201, 5}, {0x100, 0},
    };
    for (auto& c : cases) {
        box->setBorderStyle(c.style);
        EXPECT_EQ(box->clientRect().topLeft(), QPoint(c.frame, c.frame)) << std::hex << c.style;
        EXPECT_EQ(box->clientRect().bottomRight(), QPoint(199 - c.frame, 99 - c.frame)) << std::hex << c.style;
    }
    box->setBorderStyle(0x1);   // raised edge and dialog frame
    QImage shot(box->size(), QImage::Format_RGB32);
    box->render(&shot);
    // The raised edge and dialog frame paint system colours 22 at the outer top left, 21 at the
    // outer bottom right, 20 one pixel in, and 15 in the frame's body.
    EXPECT_EQ(shot.pixel(0, 0) & 0xFFFFFF, sys(22));
    EXPECT_EQ(shot.pixel(199, 99) & 0xFFFFFF, sys(21));
    EXPECT_EQ(shot.pixel(1, 1) & 0xFFFFFF, sys(20));
    EXPECT_EQ(shot.pixel(2, 50) & 0xFFFFFF, sys(15));
}

TEST_F(LookFixture, LeftScrollBarStyleMovesTheVerticalBar)
{
    make(200, 100);
    fill(20);
    ASSERT_TRUE(box->scrollBars().barShown(1));
    // ext is the bar thickness; with the default style the vertical bar sits against the right
    // edge.
    const int ext = box->scrollBars().extent();
    EXPECT_EQ(box->scrollBars().widget(1)->x(), 200 - ext);
    // Style 0x4000 moves the bar to the left edge, and the client area starts just after it.
    box->setBorderStyle(0x4000);
    EXPECT_EQ(box->scrollBars().widget(1)->x(), 0);
    EXPECT_EQ(box->clientRect(), QRect(ext, 0, 200 - ext, 100));
}

TEST_F(LookFixture, AppearanceFlatOrThreeDimensional)
{
    make(200, 100);
    box->setBorderStyle(0x200);
    const QPalette& pal = box->palette();
    auto sys = [&](int i) { return mc::resolve(kSysColor | unsigned(i), pal) & 0xFFFFFF; };
    auto shot = [&] {
        QImage img(box->size(), QImage::Format_RGB32);
        box->render(&img);
        return img;
    };
    QImage raised = shot();
    EXPECT_EQ(box->Appearance(), 1);
    // The default Appearance 1 draws the 2-pixel frame in system colours 16, 21 and 20.
    EXPECT_EQ(raised.pixel(0, 0) & 0xFFFFFF, sys(16));
    EXPECT_EQ(raised.pixel(1, 1) & 0xFFFFFF, sys(21));
    EXPECT_EQ(raised.pixel(199, 99) & 0xFFFFFF, sys(20));

    QStringList notified;
    box->PropertyChanged = [&](const QString& n) { notified << n; };
    box->setAppearance(0);
    EXPECT_EQ(notified, QStringList{"Appearance"});
    QImage flat = shot();
    // Appearance 0 draws a single line of system colour 6, so the pixel one step in shows the
    // white ground, yet the client area still starts at 2.
    EXPECT_EQ(flat.pixel(0, 0) & 0xFFFFFF, sys(6));
    EXPECT_EQ(flat.pixel(199, 99) & 0xFFFFFF, sys(6));
    EXPECT_EQ(flat.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu);   // one line only
    EXPECT_EQ(box->clientRect().topLeft(), QPoint(2, 2));
    EXPECT_NE(flat, raised);
}
