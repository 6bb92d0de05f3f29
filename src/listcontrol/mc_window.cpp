// The control's window: the frame around the client area, the two scroll bars, the persistent image shown in the
// client area, and the re-layout when the client area changes size.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include <QPainter>
#include <QResizeEvent>

namespace station {

using namespace mc;

namespace {

// The extended window style bits that change the control window's frame and layout.
constexpr int kDlgModalFrame = 0x1;      // a raised edge with the dialog frame inside it
constexpr int kClientEdge = 0x200;       // the sunken client edge
constexpr int kLeftScrollBar = 0x4000;   // the vertical scroll bar along the left edge
constexpr int kStaticEdge = 0x20000;     // a thin sunken edge; the dialog frame takes its place when both are set

} // namespace

int McListBox::frameWidth() const
{
    int w = 0;
    if (borderStyle_ & kDlgModalFrame) w += 3;
    else if (borderStyle_ & kStaticEdge) w += 1;
    if (borderStyle_ & kClientEdge) w += 2;
    return w;
}

bool McListBox::verticalBarOnLeft() const { return borderStyle_ & kLeftScrollBar; }

// ---- Geometry ------------------------------------------------------------------------------------------------------

QRect McListBox::clientRect() const
{
    const int fw = frameWidth();
    QRect inner = rect().adjusted(fw, fw, -fw, -fw);
    const int ext = bars_->extent();
    if (bars_->barShown(1)) {
        if (verticalBarOnLeft()) inner.setLeft(inner.left() + ext);
        else inner.setRight(inner.right() - ext);
    }
    if (bars_->barShown(0)) inner.setBottom(inner.bottom() - ext);
    if (inner.width() < 0) inner.setWidth(0);
    if (inner.height() < 0) inner.setHeight(0);
    return inner;
}

void McListBox::relayout()
{
    const int fw = frameWidth();
    bars_->layout(rect().adjusted(fw, fw, -fw, -fw), verticalBarOnLeft());
}

void McListBox::layoutChanged()
{
    relayout();
    const QSize now = clientRect().size();
    if (now == lastClient_) return;
    lastClient_ = now;
    if (busy_ > 0) resizePending_ = true;
    else UserControl_Resize();
}

void McListBox::resizeEvent(QResizeEvent*)
{
    relayout();
    lastClient_ = clientRect().size();
    if (busy_ > 0) resizePending_ = true;
    else UserControl_Resize();
}

void McListBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::PaletteChange) Redraw();
    QWidget::changeEvent(e);
}

void McListBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect outer = rect();
    const QPalette& pal = palette();
    // One ring of the frame, inset pixels from the outer edge.
    auto edge = [&](int inset, QRgb topLeft, QRgb bottomRight) {
        const QRect r = outer.adjusted(inset, inset, -inset, -inset);
        p.setPen(QColor::fromRgb(topLeft));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor::fromRgb(bottomRight));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    auto sys = [&](int index) { return resolve(kSysColor | unsigned(index), pal); };
    const int rings = frameWidth();
    if (appearance_ == 0) {
        // Flat: the frame keeps its width but shows as one line in the window-frame colour around the list.
        for (int i = 0; i < rings; ++i) {
            const QRgb c = i == 0 ? sys(6) : resolve(backColor_, pal);
            edge(i, c, c);
        }
    } else {
        int inset = 0;
        if (borderStyle_ & kDlgModalFrame) {
            edge(inset++, sys(22), sys(21));
            edge(inset++, sys(20), sys(16));
            edge(inset++, sys(15), sys(15));
        } else if (borderStyle_ & kStaticEdge) {
            edge(inset++, sys(16), sys(20));
        }
        if (borderStyle_ & kClientEdge) {
            edge(inset++, sys(16), sys(20));
            edge(inset++, sys(21), sys(22));
        }
    }
    const QRect client = clientRect();
    p.fillRect(client, QColor::fromRgb(resolve(backColor_, pal)));
    p.drawImage(client.topLeft(), image_);
    if (bars_->barShown(0) && bars_->barShown(1)) {
        const int ext = bars_->extent();
        const int x = verticalBarOnLeft() ? client.left() - ext : client.right() + 1;
        p.fillRect(QRect(x, client.bottom() + 1, ext, ext), pal.color(QPalette::Button));
    }
}

} // namespace station
