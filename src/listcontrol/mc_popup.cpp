// The hover popup of the list control: when the pointer rests on a row whose text is cut at the right edge, a small
// tool window laid exactly over the row shows the whole text, wrapped at word boundaries when it would run past the
// right edge of the screen.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace station {

using namespace mc;

namespace {

// A picture box with its own persistent image and a flat single-line border. It takes no input: the pointer passes
// through it to the row below, so that showing it over the row does not count as leaving the control.
class PopupWindow : public QWidget {
public:
    // A frameless, always-on-top tool window that never takes focus or activation and lets input
    // pass through.
    PopupWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                               Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setEnabled(false);
    }
    // The image covers the area inside the one-pixel border, at least 1x1. It is filled with the
    // background before each draw.
    void clear(QRgb back)
    {
        const QSize inner = (size() - QSize(2, 2)).expandedTo(QSize(1, 1));
        if (image.size() != inner) image = QImage(inner, QImage::Format_RGB32);
        image.fill(back);
        update();
    }
    QImage image;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawImage(1, 1, image);
    }
};

// Strips only ASCII spaces at both ends, unlike QString::trimmed: "  ab\t " gives "ab\t".
QString trimSpaces(const QString& s)
{
    int a = 0, b = int(s.size());
    while (a < b && s[a] == QLatin1Char(' ')) ++a;
    while (b > a && s[b - 1] == QLatin1Char(' ')) --b;
    return s.mid(a, b - a);
}

} // namespace

// The popup is created once. Later calls keep the existing window.
void McListBox::CreatePopup()
{
    if (picComplete_) return;
    picComplete_ = new PopupWindow();
    picComplete_->setObjectName(QStringLiteral("PicComplete"));
    picComplete_->hide();
}

bool McListBox::popupVisible() const { return picComplete_ && picComplete_->isVisible(); }
QRect McListBox::popupGeometry() const { return picComplete_ ? picComplete_->geometry() : QRect(); }

void McListBox::hidePopup()
{
    if (picComplete_) picComplete_->hide();
    // -100 matches no row, so the next ShowFullText call for any row draws again.
    popupIndex_ = -100;
}

void McListBox::ShowFullText(int row)
{
    if (!picComplete_) return;
    const QRect cr = clientRect();
    const int W = cr.width(), H = cr.height();
    // row counts from 1 at the top visible row. An index outside the list gives an empty text with
    // no bold.
    const int idx = topIndex() + row - 1;
    const bool valid = idx >= 0 && idx < items_.size();
    const QStringList parts = valid ? items_[idx].split(kSep) : QStringList();
    QString text = parts.value(0);
    const bool bold = parts.value(2) == QLatin1String("True");

    rowX_ = -bars_->ScrollValue(0);
    if (mode_ == 4 || mode_ == 5) {
        const int ds = valid ? driveSeps_[size_t(idx)] : driveSepsFor(text);
        checkItem(text, rowX_, -1, ds, false);
    }
    QFont f = font_;
    f.setBold(surfaceBold_);
    int tw = R(QFontMetricsF(f).horizontalAdvance(text));
    // If the text fits between the icon column and the right edge, the popup is hidden and nothing
    // is drawn.
    if (W - textOffset_ - rowX_ > tw) {
        hidePopup();
        return;
    }
    surfaceBold_ = bold;
    f.setBold(bold);
    // The same row already shown keeps its popup, so resting the pointer does not redraw it.
    if (popupIndex_ == row) return;

    const QFontMetricsF fm(f);
    const double P = double(H) / visibleRows_;
    int top = R((P - R(fm.height())) / 2 - 2);
    auto* pop = static_cast<PopupWindow*>(picComplete_);
    pop->setFont(f);

    const QPoint rc = mapToGlobal(QPoint(0, 0));
    const QScreen* scr = screen();
    const QRect sg = scr ? scr->geometry() : QRect(0, 0, 1280, 720);
    // maxW is the room from the text's screen position to the screen's right edge. A 1280x720 area
    // is assumed when there is no screen.
    const int maxW = R(sg.x() + sg.width() - (rc.x() + textOffset_));
    const int left = rc.x() + textOffset_ + 2 + int(rowX_);
    const int y = int(std::floor((row - 1) * P + rc.y() + 3));
    // Too wide for the screen, the text is wrapped 15 pixels short of maxW and the height follows
    // the line count. Three lines of 15 pixels give th = 45, a window 55 high, and text at 5 when
    // 45 is not less than P. Otherwise a single row-high window fits the text plus 12 pixels.
    if (maxW < tw) {
        tw = maxW - 10;
        text = WrapText(text, maxW - 15, true).join(QStringLiteral("\r\n"));
        const int lines = int(text.count(QStringLiteral("\r\n"))) + 1;
        const int th = R(fm.height() * lines);
        top = th < P ? R((P - th) / 2 - 2) : 5;
        pop->setGeometry(left, y, tw, th + 10);
    } else {
        pop->setGeometry(left, y, tw + 12, R(P - 1));
    }
    pop->clear(resolve(kSysColor | 24, palette()));
    {
        QPainter p(&pop->image);
        p.setFont(f);
        p.setPen(Qt::black);
        QString shown = text;
        // Wrapped lines are kept joined with CRLF but drawn with plain newlines.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        p.drawText(QRect(QPoint(5, top), QPoint(pop->image.width() - 1, pop->image.height() - 1)),
                   Qt::AlignLeft | Qt::AlignTop, shown);
    }
    popupText_ = text;
    ++popupDraws_;
    pop->raise();
    pop->show();
    popupIndex_ = row;
}

bool McListBox::IsBreakChar(QChar c)
{
    // Everything except ASCII letters and underscore is a break point, including digits and
    // accented letters.
    const ushort u = c.unicode();
    return !((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_');
}

QStringList McListBox::WrapText(const QString& input, int width, bool removeLineBreaks) const
{
    QString text = input;
    if (removeLineBreaks) text.remove(QStringLiteral("\r\n"));
    QFont f = font_;
    f.setBold(surfaceBold_);
    const QFontMetricsF fm(f);
    QStringList lines;
    QString line;
    int brk = -1;
    for (const QChar c : text) {
        if (IsBreakChar(c)) brk = int(line.size());
        // When adding c would reach the width, the line splits before the last break character
        // recorded. Without one, the whole line is emitted. The break character starts the next
        // line, and the width test still lets c join that next line.
        if (fm.horizontalAdvance(line + c) >= width) {
            if (brk < 0) brk = int(line.size());
            lines.append(trimSpaces(line.left(brk)));
            line = line.mid(brk);
            brk = -1;
        }
        line += c;
    }
    lines.append(trimSpaces(line));
    return lines;
}

// Out-of-range indexes are clamped into current_ and reported with false. With 10 items, 12 sets 9
// and -1 sets 0. With no items, 0 is above -1 and sets -1.
bool McListBox::TrySetListIndex(int index)
{
    if (index > ListCount() - 1) {
        current_ = ListCount() - 1;
        return false;
    }
    if (index <= -1) {
        current_ = 0;
        return false;
    }
    current_ = index;
    return true;
}

} // namespace station
