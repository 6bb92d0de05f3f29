/*
 * Emulates window-system drawing on a QImage. Colours are packed as 0x00BBGGRR, with system-colour
 * indexes resolved from a QPalette; on top of them come two-colour gradients and pixel, line,
 * rectangle, focus-frame and text drawing on a Surface. TranslateColor turns a packed colour into
 * plain RGB or -1, and BlendColor, DrawGradient and toRgb build on it; DrawGradient hands its work
 * to PaintGradientDIB. Surface::text parses DrawText-style flags, breaks and elides lines with the
 * local TextMeasure and draws them with QPainter.
 */
#include "mc_draw.h"
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace station::mc {

namespace {
// Whole numbers stay far inside int, so that a value from a division by an empty client area (infinity) can still
// take part in the row arithmetic that follows without overflowing.
int toInt(double v)
{
    // Clamping to a billion keeps sums and differences of two results inside int; NaN becomes 0.
    constexpr double kLimit = 1e9;
    if (std::isnan(v)) return 0;
    return int(std::clamp(v, -kLimit, kLimit));
}
} // namespace

// Rounds to nearest under the default rounding mode, halves going to even: R(2.5) is 2 and R(3.5)
// is 4.
int R(double v) { return toInt(std::nearbyint(v)); }
// Floor, not truncation: Int(-0.5) is -1.
int Int(double v) { return toInt(std::floor(v)); }

namespace {

// Red goes in the low byte and blue in the third, so pure blue becomes 0xFF0000.
OleColor fromQColor(const QColor& c) { return OleColor(c.red()) | OleColor(c.green()) << 8 | OleColor(c.blue()) << 16; }

// The window system's colour indexes, taken from the desktop's palette.
bool systemColour(int index, const QPalette& pal, QColor& out)
{
    using P = QPalette;
    // The index is the low 24 bits of a colour whose high byte is 0x80; an index with no case
    // gives false.
    switch (index) {
    case 0: out = pal.color(P::Button); return true;                // scroll bar
    case 1: out = pal.color(P::Dark); return true;                  // desktop
    case 2: case 27: case 13: case 29: out = pal.color(P::Highlight); return true;
    case 3: case 28: out = pal.color(P::Mid); return true;
    case 4: case 30: out = pal.color(P::Window); return true;       // menu
    case 5: out = pal.color(P::Base); return true;                  // window background
    case 6: out = pal.color(P::Shadow); return true;                // window frame
    case 7: out = pal.color(P::WindowText); return true;            // menu text
    case 8: out = pal.color(P::Text); return true;                  // window text
    case 9: out = pal.color(P::HighlightedText); return true;       // caption text
    case 10: case 11: out = pal.color(P::Button); return true;      // borders
    case 12: out = pal.color(P::Dark); return true;                 // application workspace
    case 14: out = pal.color(P::HighlightedText); return true;
    case 15: out = pal.color(P::Button); return true;               // button face
    case 16: out = pal.color(P::Dark); return true;                 // button shadow
    case 17: out = pal.color(P::Disabled, P::Text); return true;    // grey text
    case 18: out = pal.color(P::ButtonText); return true;
    case 19: out = pal.color(P::Disabled, P::WindowText); return true;
    case 20: out = pal.color(P::Light); return true;                // button highlight
    case 21: out = pal.color(P::Shadow); return true;               // 3D dark shadow
    case 22: out = pal.color(P::Midlight); return true;             // 3D light
    case 23: out = pal.color(P::ToolTipText); return true;
    case 24: out = pal.color(P::ToolTipBase); return true;
    case 26: out = pal.color(P::Link); return true;                 // hot-tracked item
    default: return false;
    }
}

void channels(std::int64_t c, int& r, int& g, int& b)
{
    // A negative value, TranslateColor's failure result, reads as white.
    if (c < 0) c = 0xFFFFFF;
    r = int(c & 0xFF);
    g = int((c >> 8) & 0xFF);
    b = int((c >> 16) & 0xFF);
}

} // namespace

std::int64_t TranslateColor(OleColor c, const QPalette& pal)
{
    // The high byte says how the low 24 bits are read: 0x00 and 0x02 hold RGB directly and 0x80 a
    // system-colour index, so 0x8000000F gives the palette's Button colour. Any other kind, or an
    // unknown index, gives -1.
    const std::uint32_t kind = c >> 24;
    if (kind == 0x00 || kind == 0x02) return std::int64_t(c & 0xFFFFFF);
    if (kind == 0x80) {
        QColor q;
        if (systemColour(int(c & 0xFFFFFF), pal, q)) return fromQColor(q);
    }
    return -1;
}

QRgb toRgb(std::int64_t t)
{
    int r, g, b;
    channels(t, r, g, b);
    return qRgb(r, g, b);
}

OleColor BlendColor(OleColor c1, OleColor c2, int k, const QPalette& pal)
{
    int r1, g1, b1, r2, g2, b2;
    channels(TranslateColor(c1, pal), r1, g1, b1);
    channels(TranslateColor(c2, pal), r2, g2, b2);
    // k is the share of c1 out of 255: 255 gives c1 and 0 gives c2. Red 200 over 100 at k 128
    // gives 100*127/255 + 200*128/255, about 150.2, rounded to 150.
    auto mix = [k](int a, int b) { return R(double(b) * (255 - k) / 255.0 + double(a) * k / 255.0); };
    return OleColor(mix(r1, r2)) | OleColor(mix(g1, g2)) << 8 | OleColor(mix(b1, b2)) << 16;
}

void PaintGradientDIB(QImage& img, int x, int y, int w, int h, OleColor start, OleColor end, int style)
{
    if (w < 1 || h < 1) return;
    // n is the index of the last colour: across the width for style 1, down the height for 3, and
    // across both for the diagonals 5 and 6, whose largest cx plus row offset is w + h - 2.
    int n = 0;
    switch (style) {
    case 1: n = w - 1; break;
    case 3: n = h - 1; break;
    case 5: case 6: n = w + h - 2; break;
    default: n = 0; break;
    }
    const int sr = int(start & 0xFF), sg = int((start >> 8) & 0xFF), sb = int((start >> 16) & 0xFF);
    const int er = int(end & 0xFF), eg = int((end >> 8) & 0xFF), eb = int((end >> 16) & 0xFF);
    std::vector<QRgb> table(size_t(n) + 1);
    // With a single entry the colour is halfway, each channel halved before adding: 0 and 255 give
    // 127.
    if (n == 0) {
        table[0] = qRgb(sr / 2 + er / 2, sg / 2 + eg / 2, sb / 2 + eb / 2);
    } else {
        // The integer steps truncate: a w of 3 gives an n of 2, and red from 0 to 255 runs 0, 127,
        // 255.
        for (int i = 0; i <= n; ++i)
            table[size_t(i)] = qRgb(sr + (er - sr) * i / n, sg + (eg - sg) * i / n, sb + (eb - sb) * i / n);
    }
    // Clipped to the image while idx below stays measured from x and y, so a partly hidden
    // rectangle shows the same part of the gradient it would show whole.
    const int x0 = std::max(0, x), x1 = std::min(img.width(), x + w);
    const int y0 = std::max(0, y), y1 = std::min(img.height(), y + h);
    for (int py = y0; py < y1; ++py) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(py));
        const int fromTop = py - y, fromBottom = h - 1 - fromTop;
        for (int px = x0; px < x1; ++px) {
            const int cx = px - x;
            int idx = 0;
            switch (style) {
            case 1: idx = cx; break;
            case 3: idx = fromTop; break;
            case 5: idx = cx + fromTop; break;
            // Style 6 runs from the bottom-left corner toward the top-right.
            case 6: idx = cx + fromBottom; break;
            default: idx = 0; break;   // an unknown style paints the first colour
            }
            line[px] = table[size_t(idx)];
        }
    }
}

void DrawGradient(QImage& img, int x, int y, int w, int h, OleColor c1, OleColor c2, int direction, bool& reversed,
                  const QPalette& pal)
{
    auto plain = [&](OleColor c) {
        const std::int64_t t = TranslateColor(c, pal);
        // A colour that cannot be translated is painted as white.
        return t < 0 ? OleColor(0xFFFFFF) : OleColor(t);
    };
    const OleColor a = plain(c1), b = plain(c2);
    const OleColor start = reversed ? b : a, end = reversed ? a : b;
    switch (direction) {
    case 1: PaintGradientDIB(img, x, y, w, h, start, end, 1); break;
    // The two halves mirror each other, going from start at both outer edges to end in the middle;
    // the second begins one pixel before the midpoint, so the halves share the column around it.
    case 2:
        PaintGradientDIB(img, x, y, R(w / 2.0), h, start, end, 1);
        PaintGradientDIB(img, R(x + w / 2.0 - 1), y, R(w / 2.0), h, end, start, 1);
        break;
    case 3: PaintGradientDIB(img, x, y, w, h, start, end, 3); break;
    // The vertical counterpart of direction 2.
    case 4:
        PaintGradientDIB(img, x, y, w, R(h / 2.0), start, end, 3);
        PaintGradientDIB(img, x, R(y + h / 2.0 - 1), w, R(h / 2.0), end, start, 3);
        break;
    case 5: PaintGradientDIB(img, x, y, w, h, start, end, 5); break;
    case 6: PaintGradientDIB(img, x, y, w, h, start, end, 6); break;
    default: break;
    }
}

void Surface::pixel(int x, int y, QRgb colour)
{
    // Pixels outside the image are dropped, so callers may draw partly off the surface.
    if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return;
    reinterpret_cast<QRgb*>(img_.scanLine(y))[x] = colour;
}

void Surface::line(double fx1, double fy1, double fx2, double fy2, QRgb colour)
{
    const int x1 = R(fx1), y1 = R(fy1), x2 = R(fx2), y2 = R(fy2);
    // As in the window system's line drawing, the end point is left out: a line of one point draws
    // nothing, and (0,0) to (3,0) paints x 0, 1 and 2.
    if (x1 == x2 && y1 == y2) return;
    if (y1 == y2) {
        const int step = x2 > x1 ? 1 : -1;
        for (int x = x1; x != x2; x += step) pixel(x, y1, colour);
        return;
    }
    if (x1 == x2) {
        const int step = y2 > y1 ? 1 : -1;
        for (int y = y1; y != y2; y += step) pixel(x1, y, colour);
        return;
    }
    // Slanted lines: Bresenham without the end point.
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy, x = x1, y = y1;
    // err tracks the distance from the ideal line; each step moves x, y or both toward the end.
    while (!(x == x2 && y == y2)) {
        pixel(x, y, colour);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

void Surface::rectangle(int l, int t, int r, int b, QRgb outline, QRgb fill)
{
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    // Right and bottom are exclusive: 0,0 to 3,3 paints eight outline pixels around one fill pixel
    // at 1,1, and a rectangle with a side of zero paints nothing.
    if (r - l < 1 || b - t < 1) return;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            pixel(x, y, (y == t || y == b - 1 || x == l || x == r - 1) ? outline : fill);
}

void Surface::focusRect(int l, int t, int r, int b)
{
    if (r <= l || b <= t) return;
    // The frame's pixels, each once (corners are shared by two edges), in the checkerboard of the window system's
    // focus frame: a pixel is inverted when x + y is even.
    auto toggle = [this](int x, int y) {
        // Parity is taken in image coordinates, so frames drawn side by side share one
        // checkerboard.
        if ((x + y) % 2 != 0) return;
        if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return;
        QRgb& p = reinterpret_cast<QRgb*>(img_.scanLine(y))[x];
        p = qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p));
    };
    for (int x = l; x < r; ++x) {
        toggle(x, t);
        // Skipped for a one-row frame, where toggling the same pixel twice would undo the
        // inversion.
        if (b - 1 != t) toggle(x, b - 1);
    }
    for (int y = t + 1; y < b - 1; ++y) {
        toggle(l, y);
        if (r - 1 != l) toggle(r - 1, y);
    }
}

namespace {

// The window system's text format flags.
enum : unsigned {
    DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40, DT_TABSTOP = 0x80, DT_NOCLIP = 0x100, DT_EXTERNALLEADING = 0x200, DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_RTLREADING = 0x20000,
    DT_WORD_ELLIPSIS = 0x40000, DT_HIDEPREFIX = 0x100000, DT_PREFIXONLY = 0x200000,
};

struct TextLine {
    QString text;
    int underline = -1;   // the character marked by "&", -1 for none
};

// "&x" shows x marked, "&&" shows "&"; a "&" at the end stays as it is.
TextLine takePrefixes(const QString& s)
{
    TextLine out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            // Only the first marked character is kept: "&File && E&xit" becomes "File & Exit" with
            // the F marked.
            if (s[i] != u'&' && out.underline < 0) out.underline = int(out.text.size());
        }
        out.text += s[i];
    }
    return out;
}

class TextMeasure {
public:
    // A tab stop is tabChars average character widths apart, with a count of at least one.
    TextMeasure(const QFont& f, bool expandTabs, int tabChars)
        : fm_(f), expandTabs_(expandTabs), tab_(std::max(1, tabChars) * fm_.averageCharWidth())
    {
    }
    // Width of s drawn from x = 0, tabs going to the next tab stop when they are expanded.
    double width(const QString& s) const
    {
        if (!expandTabs_ || !s.contains(u'\t')) return fm_.horizontalAdvance(s);
        double x = 0;
        const QStringList parts = s.split(u'\t');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Each tab goes strictly to the next stop: with stops 40 apart, 30 moves to 40 and 40
            // moves to 80.
            if (i > 0) x = (std::floor(x / tab_) + 1) * tab_;
            x += fm_.horizontalAdvance(parts[i]);
        }
        return x;
    }
    bool expandTabs() const { return expandTabs_; }
    double tab() const { return tab_; }
    const QFontMetricsF& fm() const { return fm_; }

private:
    QFontMetricsF fm_;
    bool expandTabs_;
    double tab_;
};

// Breaks a line between words so that each piece fits the width; a word wider than the width keeps a line of its
// own. The blanks at a break are dropped.
QList<TextLine> wrapLine(const TextLine& line, double width, const TextMeasure& m)
{
    QList<TextLine> out;
    const QString& t = line.text;
    qsizetype start = 0;
    while (start < t.size()) {
        qsizetype end = t.size();
        // The whole rest is taken when it fits; otherwise the break goes at the last blank whose
        // preceding text fits.
        if (m.width(t.mid(start)) > width) {
            qsizetype lastBreak = -1;
            for (qsizetype i = start; i < t.size(); ++i) {
                if (t[i] != u' ') continue;
                // The search stops at the first blank whose preceding text is already too wide.
                if (m.width(t.mid(start, i - start)) > width) break;
                lastBreak = i;
            }
            if (lastBreak < 0) {   // the first word alone is too wide
                lastBreak = t.indexOf(u' ', start);
                if (lastBreak < 0) lastBreak = t.size();
            }
            end = lastBreak;
        }
        TextLine piece{t.mid(start, end - start), -1};
        // The marked character is re-based to its piece; a mark on a dropped blank is lost.
        if (line.underline >= start && line.underline < end) piece.underline = int(line.underline - start);
        out << piece;
        start = end;
        while (start < t.size() && t[start] == u' ') ++start;
    }
    // An empty line gives no pieces, so it is kept as it is and still takes a row.
    if (out.isEmpty()) out << line;
    return out;
}

} // namespace

void Surface::text(const QString& s, const QRect& rect, unsigned flags, const QFont& font, QRgb colour)
{
    int tabChars = 8;
    if (flags & DT_TABSTOP) {
        // The second byte holds the tab size instead of flags.
        tabChars = int((flags >> 8) & 0xFF);
        // For example, flags 0x0480 give tabs of 4 characters; the bits are cleared so that 0x400
        // is not then read as DT_CALCRECT.
        flags &= ~0xFF00u;
    }
    if (flags & DT_CALCRECT) return;   // measures only, draws nothing
    if (s.isEmpty()) return;
    const TextMeasure m(font, flags & DT_EXPANDTABS, tabChars);
    // QRect's right and bottom are inclusive, so one is added to get the exclusive edges.
    const double left = rect.left(), right = rect.right() + 1.0, top = rect.top(), bottom = rect.bottom() + 1.0;

    // The lines: broken at line ends unless single line, then between words when asked to.
    QStringList raw;
    // Otherwise "\r\n", a lone "\r" and "\n" each end a line.
    if (flags & DT_SINGLELINE) raw << s;
    else raw = QString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').split(u'\n');
    QList<TextLine> lines;
    for (const QString& r : raw) {
        TextLine line = (flags & DT_NOPREFIX) ? TextLine{r, -1} : takePrefixes(r);
        if (flags & DT_HIDEPREFIX) line.underline = -1;
        if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE)) lines << wrapLine(line, right - left, m);
        else lines << line;
    }
    // Lines too wide for the rectangle end in an ellipsis when asked to.
    const unsigned ellipsis = flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    if (ellipsis) {
        const Qt::TextElideMode mode = (flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
        for (TextLine& l : lines) {
            if (m.width(l.text) <= right - left) continue;
            l.text = m.fm().elidedText(l.text, mode, right - left);
            // A mark at or past the last character of the elided text is dropped.
            if (l.underline >= l.text.size() - 1) l.underline = -1;
        }
    }

    double lineHeight = m.fm().height();
    if (flags & DT_EXTERNALLEADING) lineHeight += std::max(0.0, m.fm().leading());
    double y = top;
    // Bottom and vertical centring apply only to a single line; several lines always start at the
    // top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_BOTTOM) y = bottom - lineHeight;
        else if (flags & DT_VCENTER) y = top + (bottom - top - lineHeight) / 2;
    }

    QPainter p(&img_);
    p.setFont(font);
    p.setPen(QColor::fromRgb(colour));
    if (!(flags & DT_NOCLIP)) p.setClipRect(rect);
    // The direction is forced either way, so Qt does not pick one from the text.
    const int direction = (flags & DT_RTLREADING) ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    for (const TextLine& l : lines) {
        const double w = m.width(l.text);
        double x = left;
        if (flags & DT_RIGHT) x = right - w;
        else if (flags & DT_CENTER) x = (left + right - w) / 2;
        x = std::floor(x);
        // With DT_PREFIXONLY only the underline is drawn.
        if (!(flags & DT_PREFIXONLY)) {
            if (m.expandTabs() && l.text.contains(u'\t')) {
                double at = 0;
                const QStringList parts = l.text.split(u'\t');
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    if (i > 0) at = (std::floor(at / m.tab()) + 1) * m.tab();
                    // Each piece is drawn at its own tab stop, found the same way
                    // TextMeasure::width finds it.
                    p.drawText(QRectF(x + at, y, 1e6, lineHeight), Qt::AlignLeft | Qt::AlignTop | direction, parts[i]);
                    at += m.fm().horizontalAdvance(parts[i]);
                }
            } else {
                p.drawText(QRectF(x, y, std::max(w, 1.0) + 1, lineHeight), Qt::AlignLeft | Qt::AlignTop | direction,
                           l.text);
            }
        }
        if (l.underline >= 0) {
            // The mark spans the marked character and starts after the width of the text before
            // it; it sits below the baseline by the font's underline position, at least one pixel,
            // and is at least one pixel thick.
            const double ux = x + m.width(l.text.left(l.underline));
            const double uw = m.fm().horizontalAdvance(l.text.mid(l.underline, 1));
            const double uy = std::floor(y + m.fm().ascent() + std::max(1.0, m.fm().underlinePos()));
            p.fillRect(QRectF(std::floor(ux), uy, std::max(1.0, std::round(uw)), std::max(1.0, m.fm().lineWidth())),
                       QColor::fromRgb(colour));
        }
        y += lineHeight;
    }
}

} // namespace station::mc
