#pragma once
// Drawing primitives of the list control: colour values of the forms runtime, the colour blend, the linear gradients
// computed in our own pixel buffer, and a small surface with the figures the row painting uses (lines without their
// end point, outlined rectangles, the dotted focus rectangle, clipped text).
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>
#include <cstdint>

namespace station::mc {

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int R(double v);
// Rounded down (Int of the forms runtime).
int Int(double v);

// Colours are 0x00BBGGRR, or 0x80000000 plus a system colour index.
using OleColor = std::uint32_t;
inline constexpr OleColor kSysColor = 0x80000000u;

// Resolves a colour to 0x00BBGGRR; a system colour takes the palette's colour for that index. -1 when the value is
// neither a plain colour nor a known system colour.
std::int64_t TranslateColor(OleColor c, const QPalette& pal);
// 0x00BBGGRR -> the image's 0xffRRGGBB; failures (-1) count as white.
QRgb toRgb(std::int64_t translated);
inline QRgb resolve(OleColor c, const QPalette& pal) { return toRgb(TranslateColor(c, pal)); }

// The soft selection's blend: each channel R(c2 * (255 - k) / 255 + c1 * k / 255); weight 255 gives c1.
OleColor BlendColor(OleColor c1, OleColor c2, int k, const QPalette& pal);

// One linear gradient from start to end (plain colours) over (x, y, w, h): style 1 left to right, 3 top to bottom,
// 5 top-left to bottom-right, 6 bottom-left to top-right. Pixels outside the image are dropped.
void PaintGradientDIB(QImage& img, int x, int y, int w, int h, OleColor start, OleColor end, int style);
// The six gradient looks (direction 1-6; 0 paints nothing). With reversed the start colour is colour 2.
void DrawGradient(QImage& img, int x, int y, int w, int h, OleColor c1, OleColor c2, int direction, bool& reversed,
                  const QPalette& pal);

// Drawing on the control's persistent image, in the manner of the window system's drawing calls.
class Surface {
public:
    explicit Surface(QImage& img) : img_(img) {}
    // A line from (x1, y1) up to, but not including, (x2, y2); fractional ends are rounded with R.
    void line(double x1, double y1, double x2, double y2, QRgb colour);
    // Outline in the foreground colour and solid fill; right and bottom edge excluded.
    void rectangle(int l, int t, int r, int b, QRgb outline, QRgb fill);
    // The dotted focus frame: inverts every other pixel of the frame (right and bottom edge excluded).
    void focusRect(int l, int t, int r, int b);
    // Text in the rectangle with a transparent background, laid out by the window system's text format flags:
    // horizontal (1 centred, 2 right) and single-line vertical (4 centred, 8 bottom) alignment, line breaks (0x20
    // single line, 0x10 between words), tabs (0x40 expanded, 0x80 with their size in the second byte), 0x100 no
    // clipping, 0x200 external leading, 0x400 measure only, "&" marking the next character unless 0x800, 0x4000,
    // 0x8000 and 0x40000 ellipses, 0x20000 right-to-left reading, 0x100000 hidden and 0x200000 only the marks.
    void text(const QString& s, const QRect& rect, unsigned flags, const QFont& font, QRgb colour);
    void fill(QRgb colour) { img_.fill(colour); }
    void pixel(int x, int y, QRgb colour);

private:
    QImage& img_;
};

} // namespace station::mc
