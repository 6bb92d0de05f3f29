// The painting pass of the list control: background, gradients, then row by row the tree lines, the selection, the
// icon frame or focus mark, the text, the icon, the grid line and the focus rectangle; finally the horizontal range.
// Only the rows from the top row through one below the last visible row are painted.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include <QFontMetricsF>
#include <QPainter>

namespace station {

using namespace mc;

void McListBox::Redraw()
{
    // Once ended_ is set the control no longer paints. busy_ counts passes in progress, so a
    // resize that arrives during painting is only flagged and is run at the end of the outermost
    // pass.
    if (ended_) return;
    ++busy_;
    ++paintCount_;
    const QRect cr = clientRect();
    const int W = cr.width(), H = cr.height();
    // The persistent image is rebuilt only when the client size changes. A zero-sized client still
    // gets a 1x1 image.
    if (image_.size() != cr.size()) image_ = QImage(cr.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    const QPalette& pal = palette();
    Surface s(image_);

    // 1-3: clear, clamp, the rows to paint.
    s.fill(resolve(backColor_, pal));
    // Reset each pass, so the text starts at the row's left edge unless icons are shown.
    textOffset_ = 0;
    ClampListIndex();
    // The vertical bar's position is the index of the top row.
    const int T = bars_->ScrollValue(1);
    // P is the row pitch as a fraction, so rounding errors do not add up down the list: H = 200
    // and visibleRows_ = 10 give 20.0, and row T + 3 starts at 60. With icons, the text starts a
    // square icon column plus 3 pixels to the right.
    const double P = double(H) / visibleRows_;
    if (showIcon_) textOffset_ = R(P + 3);
    // Outside user mode, an empty list in mode 0 gets one selected placeholder row. Its fields are
    // the text "McListBox", icon number -1 and not bold.
    if (!userMode_ && items_.isEmpty() && mode_ == 0) {
        insertItem(-1, QStringLiteral("McListBox") + kSep + QStringLiteral("-1") + kSep + QStringLiteral("False"), 0);
        selection_.append(0);
    }
    // L is one row past those that fit, clamped to the last item. T = 5 and visibleRows_ = 10 with
    // 12 items give L = 11. With no items L is -1 and no row is painted.
    int L = T + visibleRows_;
    if (L > ListCount() - 1) L = ListCount() - 1;

    // 4-5: the background picture, covered by a background gradient.
    if (!picture_.isNull()) {
        QPainter p(&image_);
        p.drawPixmap(0, 0, picture_);
    }
    bool reversed = true;
    if (backGradient_ != 0) DrawGradient(image_, 0, 0, W, H, backColor_, backGradientCol_, backGradient_, reversed, pal);

    // 6: selection colours.
    OleColor outline = selColor_, fillCurrent = selColor_, fillOther = selColor_;
    // Style 1 derives a darker outline and two lighter fills from selColor_. The blend amount
    // differs for the current row and with focus. Every other style uses selColor_ for the outline
    // and both fills.
    if (selectionStyle_ == 1) {
        outline = BlendColor(selColor_, 0, 250, pal);
        fillCurrent = BlendColor(selColor_, 0xFFFFFF, hasFocus_ ? 150 : 75, pal);
        fillOther = BlendColor(selColor_, 0xFFFFFF, hasFocus_ ? 100 : 75, pal);
    }

    // 7: the rows.
    const int hpos = bars_->ScrollValue(0);
    // Collects the right edge of the widest painted text for the horizontal range in step 9.
    maxRight_ = 0;
    int y = 0;
    for (int i = T; i <= L; ++i) {
        // An item holds kSep-separated fields: text, icon number, and "True" for bold. A missing
        // field reads as an empty string.
        const QStringList parts = items_[i].split(kSep);
        QString text = parts.value(0);
        const bool selected = FindSelected(i) > 0;
        y = R((i - T) * P);
        // Rows start at minus the horizontal scroll position, so scrolling right moves them left.
        // The test rowX_ + hpos == 0 below checks whether a row still starts at the unscrolled
        // left edge after checkItem.
        rowX_ = -hpos;
        if (mode_ == 4 || mode_ == 5) checkItem(text, rowX_, y, driveSeps_[size_t(i)], true);

        QPixmap icon;
        const int iconNumber = parts.value(1).trimmed().toInt();
        // In mode 0 the icon number -1 means no icon. In other modes an icon is looked up for
        // every row while icons are shown.
        const bool rowIcon = showIcon_ && (mode_ != 0 || iconNumber != -1);
        if (showIcon_) {
            switch (mode_) {
            case 0:
                // Image lists number their pictures from 1; a number without a picture leaves the icon out.
                if (iconNumber != -1) icon = imageList_.value(iconNumber - 1);
                break;
            // Mode 1 looks up by the text itself, modes 2 and 3 by path_ joined to the text, and
            // the others by the raw first field.
            case 1: icon = GetItemIcon(text); break;
            case 2: case 3: icon = GetItemIcon(path_ + text); break;
            default: icon = GetItemIcon(parts.value(0)); break;
            }
        }
        const bool bold = parts.value(2) == QLatin1String("True");
        // Drive rows read "label (text)": mode 1 rows, and mode 4 or 5 rows that sit at the
        // unscrolled left edge.
        if (mode_ == 1 || ((mode_ == 4 || mode_ == 5) && rowX_ + hpos == 0))
            text = GetDriveLabel(text) + QStringLiteral(" (") + text + QLatin1Char(')');

        // Both row edges come from rounding multiples of P, so adjacent rows share a pixel edge
        // with no gaps.
        const int bottom = R(y + P);
        if (selected) {
            const QRgb fill = resolve(i == ListIndex() ? fillCurrent : fillOther, pal);
            // With full-row select the highlight starts at the row origin. Otherwise it starts
            // after the icon column.
            const int left = fullRowSelect_ ? int(rowX_) : int(rowX_) + textOffset_;
            if (selGradient_ == 0) {
                s.rectangle(left + 1, y + 1, W, bottom, resolve(outline, pal), fill);
            } else {
                bool rev = true;
                const int w = fullRowSelect_ ? W : R(W - textOffset_);
                DrawGradient(image_, left, y + 1, w, R(P), selColor_, selGradientCol_, selGradient_, rev, pal);
            }
            // With icon focus, a focus mark frames only the icon square. This needs focus and no
            // full-row select.
            if (iconFocus_ && !fullRowSelect_ && showIcon_ && hasFocus_)
                s.focusRect(int(rowX_) + 1, y + 1, R(rowX_ + P), bottom);
            // The colour goes through a member because DrawItemText reads textColour_ rather than
            // taking a parameter. The same holds for surfaceBold_ below.
            textColour_ = resolve(selForeColor_, pal);
        } else {
            if ((mode_ == 4 || mode_ == 5) && iconFocus_)
                s.rectangle(int(rowX_) + 1, y + 1, R(rowX_ + P), bottom, resolve(kSysColor | 17, pal),
                            resolve(backColor_, pal));
            textColour_ = resolve(foreColor_, pal);
        }
        surfaceBold_ = bold;
        DrawItemText(text, int(rowX_) + textOffset_, y + 1);
        QFont f = font_;
        f.setBold(bold);
        // Measured with this row's boldness, so the horizontal range matches what was drawn.
        const double tw = QFontMetricsF(f).horizontalAdvance(text);
        if (tw + rowX_ > maxRight_) maxRight_ = R(tw + rowX_);
        // The icon fills the P-square inset by 2 pixels on each side.
        if (rowIcon && !icon.isNull()) DrawItemIcon(icon, int(rowX_) + 2, y + 2, R(P - 4), R(P - 4));
        if (gridLines_) s.line(0, y, W, y, resolve(gridColor_, pal));
        // On the current row the focus rectangle starts at the text when icons are shown without
        // full-row select. Otherwise it starts one pixel left of the row.
        if (i == ListIndex() && focusRectangle_) {
            if (showIcon_ && !fullRowSelect_) s.focusRect(int(rowX_) + textOffset_, y, W + 1, R(y + P + 1));
            else s.focusRect(int(rowX_) - 1, y, W + 1, R(y + P + 1));
        }
    }
    // 8: the closing grid line.
    if (gridLines_) s.line(0, y + rowHeight_, W, y + rowHeight_, resolve(gridColor_, pal));

    // 9: the horizontal range follows the widest text.
    maxRight_ += hpos;
    // maxRight_ is now in unscrolled coordinates. W = 300 and maxRight_ = 420 give a maximum of
    // 170. When all text fits, the position returns to 0. The bar is then shown but disabled when
    // auto-hide is off, and hidden and enabled when it is on.
    if (W < maxRight_) {
        bars_->setScrollVisible(0, true);
        bars_->setScrollEnabled(0, true);
        bars_->setScrollMax(0, R(maxRight_ + 50 - W));
    } else {
        bars_->setScrollValue(0, 0);
        bars_->setScrollVisible(0, !autoHideScrollBars_);
        bars_->setScrollEnabled(0, autoHideScrollBars_);
    }
    // 10: show the image.
    update();
    --busy_;
    // A resize deferred during painting runs here. resizeChain_ limits resize-then-redraw nesting
    // to three levels.
    if (busy_ == 0 && resizePending_) {
        resizePending_ = false;
        if (++resizeChain_ <= 3) UserControl_Resize();
        --resizeChain_;
    }
}

QPixmap McListBox::GetItemIcon(const QString& path)
{
    // The cache key depends on the input. In mode 1 it is the path itself. If the path contains a
    // dot, it is the lower-cased text after the last dot, so "a.b.TXT" gives "txt". Drive text is
    // used as is, and anything else uses "default".
    QString key;
    if (mode_ == 1) key = path;
    else if (path.contains(QLatin1Char('.'))) key = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    else if (isDriveText(path)) key = path;
    else key = QStringLiteral("default");
    static const QStringList perFile{QStringLiteral("exe"), QStringLiteral("lnk"), QStringLiteral("ico"),
                                     QStringLiteral("ani"), QStringLiteral("cur")};
    // These kinds skip the cache and are extracted on every call, so two files sharing one of
    // these extensions do not share a picture.
    if (perFile.contains(key)) return ExtractIcon(path, iconExtractSize_);
    auto it = iconCache_.constFind(key);
    if (it != iconCache_.constEnd()) return *it;
    // The first path seen for a key decides the picture for every later path with that key, even
    // when the extraction gives a null pixmap.
    const QPixmap pic = ExtractIcon(path, iconExtractSize_);
    iconCache_.insert(key, pic);
    return pic;
}

void McListBox::DrawItemText(const QString& text, int x, int y)
{
    QFont f = font_;
    f.setBold(surfaceBold_);
    const int th = textHeight(f);
    // The text box starts 5 pixels right of x and is centred in rowHeight_, reaching the image's
    // right edge. rowHeight_ = 20, th = 14 and y = 40 give a top of 43 and a bottom of 59.
    const QRect r(QPoint(x + 5, R((rowHeight_ - th) / 2.0 + y)), QPoint(image_.width() - 1, rowHeight_ + y - 1));
    Surface(image_).text(text, r, unsigned(textAlignment_), f, textColour_);
}

void McListBox::DrawItemIcon(const QPixmap& pic, int x, int y, int w, int h)
{
    int iw = w, ih = h;
    // Without stretching, the icon keeps its natural size and is centred in the w by h box. w = 16
    // with a 12-wide icon moves x right by 2. A larger icon gets a negative offset and spills over
    // the box.
    if (!strechIcon_) {
        const QSizeF natural = pic.deviceIndependentSize();
        iw = R(natural.width());
        ih = R(natural.height());
        x = R((w - iw) / 2.0 + x);
        y = R((h - ih) / 2.0 + y);
    }
    QPainter p(&image_);
    p.drawPixmap(QRect(x, y, iw, ih), pic);
}

} // namespace station
