// Colour values, the blend, the gradients built in our own pixel buffer and the surface's figures.
#include "listcontrol/mc_draw.h"
#include <QApplication>
#include <gtest/gtest.h>

using namespace station::mc;

namespace {
// Masks off the alpha byte so a pixel read back compares equal to a colour built with rgb(),
// whatever its alpha.
QRgb at(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
QRgb rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }
// Packs red into the low byte, green into the next byte and blue into bits 16 to 23, which is the
// layout toRgb is checked against below.
OleColor ole(int r, int g, int b) { return OleColor(r) | OleColor(g) << 8 | OleColor(b) << 16; }
QImage blank(int w, int h)
{
    // The fill of 1, 2, 3 lets a check tell a pixel that a call left alone from a painted one.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    return img;
}
} // namespace

TEST(McDraw, RoundsHalvesToEven)
{
    struct { double v; int r; } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {11.5, 12}, {0.49, 0}, {24.6, 25}};
    // R rounds an exact half to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and rounds
    // other values to the nearest integer, so 24.6 gives 25.
    for (auto& c : cases) EXPECT_EQ(R(c.v), c.r) << c.v;
    // Int floors rather than truncates, so -0.2 goes down to -1.
    EXPECT_EQ(Int(-0.2), -1);
    EXPECT_EQ(Int(3.99), 3);
}

TEST(McDraw, TranslateColorResolvesSystemColoursAndRejectsOthers)
{
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(10, 20, 30));
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    // A value whose high byte is zero is an ordinary colour and comes back unchanged.
    EXPECT_EQ(TranslateColor(0x00123456, pal), 0x123456);
    // With the system flag, the low bits pick a palette role: 15 resolves to Button and 24 to
    // ToolTipBase, each packed with red in the low byte.
    EXPECT_EQ(TranslateColor(kSysColor | 15, pal), ole(10, 20, 30));
    EXPECT_EQ(TranslateColor(kSysColor | 24, pal), ole(255, 255, 225));
    EXPECT_EQ(TranslateColor(kSysColor | 25, pal), -1);     // no such system colour
    // Any other high byte is neither plain nor system, so the call fails with -1.
    EXPECT_EQ(TranslateColor(0x05000000, pal), -1);
    EXPECT_EQ(toRgb(-1) & 0xFFFFFF, rgb(255, 255, 255));                // a failure counts as white
    EXPECT_EQ(toRgb(0x0000FF) & 0xFFFFFF, rgb(255, 0, 0));             // red is the low byte
}

TEST(McDraw, BlendGivesTheSelectionColoursOfTheSoftStyle)
{
    const QPalette pal;
    const OleColor sel = 16747546;   // red 26, green 140, blue 255
    // Each channel is sel·k/255 + other·(255−k)/255, rounded to the nearest integer. For k 150
    // against white, red is 26·150/255 + 255·105/255 ≈ 120.3, giving 120, and green ≈ 187.4 gives
    // 187.
    struct { OleColor other; int k; OleColor want; } cases[] = {
        {0, 250, ole(25, 137, 250)},
        {0xFFFFFF, 150, ole(120, 187, 255)},
        {0xFFFFFF, 100, ole(165, 210, 255)},
        {0xFFFFFF, 75, ole(188, 221, 255)},
        {0xFFFFFF, 255, sel},
        {0xFFFFFF, 0, 0xFFFFFF},
    };
    for (auto& c : cases) EXPECT_EQ(BlendColor(sel, c.other, c.k, pal), c.want) << c.k;
    EXPECT_EQ(BlendColor(0x05000000, 0, 255, pal), 0xFFFFFFu);   // unresolvable colour counts as white
}

TEST(McDraw, OnePixelStripIsTheSumOfTheTruncatedHalves)
{
    // Each channel of a lone pixel is start/2 + end/2 with both halves truncated. Red is 127 + 0,
    // green is 1 + 2 = 3 and blue is 0 + 127, so green falls short of the true mean of 4.
    const OleColor start = ole(255, 3, 0), end = ole(1, 5, 255);
    QImage a = blank(4, 4);
    PaintGradientDIB(a, 1, 0, 1, 4, start, end, 1);   // 1 pixel wide, left to right
    QImage b = blank(4, 4);
    PaintGradientDIB(b, 0, 2, 4, 1, start, end, 3);   // 1 pixel high, top to bottom
    for (int y = 0; y < 4; ++y) EXPECT_EQ(at(a, 1, y), rgb(127, 3, 127));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(b, x, 2), rgb(127, 3, 127));
    // Pixels outside the strip's rectangle keep the blank fill.
    EXPECT_EQ(at(a, 0, 0), rgb(1, 2, 3));
    EXPECT_EQ(at(b, 0, 1), rgb(1, 2, 3));
}

TEST(McDraw, TwoPixelStripHoldsStartAndEnd)
{
    QImage img = blank(2, 3);
    // With two pixels across, the first column takes the start colour exactly and the second takes
    // the end colour exactly.
    PaintGradientDIB(img, 0, 0, 2, 3, ole(10, 20, 30), ole(200, 100, 0), 1);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(at(img, 0, y), rgb(10, 20, 30));
        EXPECT_EQ(at(img, 1, y), rgb(200, 100, 0));
    }
    QImage v = blank(3, 2);
    // Style 3 runs down the rows, so row 0 gets the start and row 1 the end.
    PaintGradientDIB(v, 0, 0, 3, 2, ole(10, 20, 30), ole(200, 100, 0), 3);
    EXPECT_EQ(at(v, 2, 0), rgb(10, 20, 30));
    EXPECT_EQ(at(v, 2, 1), rgb(200, 100, 0));
}

TEST(McDraw, ColourTableTruncatesTowardZero)
{
    QImage up = blank(5, 1), down = blank(5, 1);
    PaintGradientDIB(up, 0, 0, 5, 1, ole(0, 0, 0), ole(10, 0, 0), 1);
    PaintGradientDIB(down, 0, 0, 5, 1, ole(10, 0, 0), ole(0, 0, 0), 1);
    // Entry i is start + (end − start)·i/4, with that product truncated toward zero. Rising gives
    // 2.5 → 2, while falling gives 10 − 2.5 → 8, so the two tables are not mirror images.
    const int rising[] = {0, 2, 5, 7, 10}, falling[] = {10, 8, 5, 3, 0};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(qRed(up.pixel(x, 0)), rising[x]) << x;
        EXPECT_EQ(qRed(down.pixel(x, 0)), falling[x]) << x;
    }
}

TEST(McDraw, DiagonalStylesRunFromTheirCorners)
{
    // w 3, h 2: N = 3, entry i has red i * 30 / 3 * ... = 10 * i.
    QImage d5 = blank(3, 2), d6 = blank(3, 2);
    PaintGradientDIB(d5, 0, 0, 3, 2, ole(0, 0, 0), ole(30, 0, 0), 5);
    PaintGradientDIB(d6, 0, 0, 3, 2, ole(0, 0, 0), ole(30, 0, 0), 6);
    // The asserted reds fit 10 per step of x + y for style 5 and of x + (1 − y) for style 6.
    EXPECT_EQ(qRed(d5.pixel(0, 0)), 0);    // top-left starts
    EXPECT_EQ(qRed(d5.pixel(2, 1)), 30);   // bottom-right ends
    EXPECT_EQ(qRed(d5.pixel(1, 1)), 20);
    EXPECT_EQ(qRed(d6.pixel(0, 1)), 0);    // bottom-left starts
    EXPECT_EQ(qRed(d6.pixel(2, 0)), 30);   // top-right ends
    EXPECT_EQ(qRed(d6.pixel(1, 0)), 20);
}

TEST(McDraw, MirroredLooksOverlapAndLeaveTheLastColumnOfAnEvenSize)
{
    const QPalette pal;
    const OleColor c1 = ole(0, 0, 0), c2 = ole(40, 0, 0);
    bool reversed = true;   // start colour is colour 2
    QImage h = blank(10, 2);
    // Style 2 mirrors across the width. With reversed set, the ends hold colour 2, the meeting
    // column holds colour 1, and red changes by 10 per column in between.
    DrawGradient(h, 0, 0, 10, 2, c1, c2, 2, reversed, pal);
    // First half x 0..4 from 40 down to 0, second half x 4..8 from 0 back up to 40, column 9 untouched.
    const int want[] = {40, 30, 20, 10, 0, 10, 20, 30, 40};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(qRed(h.pixel(x, 0)), want[x]) << x;
    EXPECT_EQ(at(h, 9, 0), rgb(1, 2, 3));

    QImage v = blank(2, 10);
    // Style 4 is the same mirror running down the rows.
    DrawGradient(v, 0, 0, 2, 10, c1, c2, 4, reversed, pal);
    for (int y = 0; y < 9; ++y) EXPECT_EQ(qRed(v.pixel(0, y)), want[y]) << y;
    EXPECT_EQ(at(v, 0, 9), rgb(1, 2, 3));

    QImage none = blank(4, 4);
    // Style 0 paints nothing.
    DrawGradient(none, 0, 0, 4, 4, c1, c2, 0, reversed, pal);
    EXPECT_EQ(at(none, 2, 2), rgb(1, 2, 3));

    QImage fwd = blank(3, 1);
    bool notReversed = false;
    // Without reversal, style 1 starts with colour 1 on the left and ends with colour 2 on the
    // right.
    DrawGradient(fwd, 0, 0, 3, 1, c1, c2, 1, notReversed, pal);
    EXPECT_EQ(qRed(fwd.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(fwd.pixel(2, 0)), 40);
}

TEST(McDraw, SurfaceFiguresExcludeTheirRightAndBottomEdges)
{
    QImage img = blank(12, 12);
    Surface s(img);
    const QRgb out = qRgb(255, 0, 0), in = qRgb(0, 0, 255);
    // The call takes left, top, right and bottom, with right and bottom exclusive. The border
    // covers x 1 to 4 and y 1 to 3, the inside takes the fill, and column 5 and row 4 stay blank.
    s.rectangle(1, 1, 5, 4, out, in);
    EXPECT_EQ(at(img, 1, 1), rgb(255, 0, 0));
    EXPECT_EQ(at(img, 4, 3), rgb(255, 0, 0));
    EXPECT_EQ(at(img, 2, 2), rgb(0, 0, 255));
    EXPECT_EQ(at(img, 5, 2), rgb(1, 2, 3));
    EXPECT_EQ(at(img, 2, 4), rgb(1, 2, 3));

    // A line from x 0 to 10 sets x 0 to 9, leaving out its end point just as the rectangle leaves
    // out its edges.
    s.line(0, 8, 10, 8, out);
    EXPECT_EQ(at(img, 0, 8), rgb(255, 0, 0));
    EXPECT_EQ(at(img, 9, 8), rgb(255, 0, 0));
    EXPECT_EQ(at(img, 10, 8), rgb(1, 2, 3));
    s.line(11.5, 0, 11.5, 3, out);   // 11.5 rounds to 12: outside the image, nothing drawn
    EXPECT_EQ(at(img, 11, 0), rgb(1, 2, 3));
}

TEST(McDraw, FocusRectangleInvertsEveryOtherPixelOfItsFrame)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    // The frame spans x 0 to 5 and y 0 to 4, and only pixels where x + y is even get inverted. So
    // (2, 0), (5, 1) and (2, 4) flip, (1, 0) and (1, 4) do not, and the inside stays untouched.
    Surface(img).focusRect(0, 0, 6, 5);
    EXPECT_EQ(at(img, 0, 0), rgb(0, 0, 0));
    EXPECT_EQ(at(img, 1, 0), rgb(255, 255, 255));
    EXPECT_EQ(at(img, 2, 0), rgb(0, 0, 0));
    EXPECT_EQ(at(img, 0, 2), rgb(0, 0, 0));
    EXPECT_EQ(at(img, 5, 1), rgb(0, 0, 0));     // right edge at x 5
    EXPECT_EQ(at(img, 2, 4), rgb(0, 0, 0));     // bottom edge at y 4
    EXPECT_EQ(at(img, 1, 4), rgb(255, 255, 255));
    EXPECT_EQ(at(img, 2, 2), rgb(255, 255, 255));
    EXPECT_EQ(at(img, 6, 0), rgb(255, 255, 255));
    Surface(img).focusRect(0, 0, 6, 5);          // drawing it again takes it away
    EXPECT_EQ(at(img, 0, 0), rgb(255, 255, 255));
}
