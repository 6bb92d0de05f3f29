// The control's window: the frame around the client area, the two scroll bars, the persistent image shown in the
// client area, and the re-layout when the client area changes size.
#include "listcontrol/mc_listbox.h"
#include "listcontrol/scroll_bar_layer.h"
#include <QPainter>
#include <QResizeEvent>

namespace station {

using namespace mc;

int McListBox::frameWidth() const
{
    int w = 0;
    if (borderStyle_ & 0x200) w += 2;     // sunken client edge
    if (borderStyle_ & 0x20000) w += 1;   // static edge
    return w;
}

// ---- Geometry ------------------------------------------------------------------------------------------------------

QRect McListBox::clientRect() const
{
    const int fw = frameWidth();
    QRect inner = rect().adjusted(fw, fw, -fw, -fw);
    const int ext = bars_->extent();
    if (bars_->barShown(1)) inner.setRight(inner.right() - ext);
    if (bars_->barShown(0)) inner.setBottom(inner.bottom() - ext);
    if (inner.width() < 0) inner.setWidth(0);
    if (inner.height() < 0) inner.setHeight(0);
    return inner;
}

void McListBox::relayout()
{
    const int fw = frameWidth();
    bars_->layout(rect().adjusted(fw, fw, -fw, -fw));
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
    auto edge = [&](int inset, QRgb topLeft, QRgb bottomRight) {
        const QRect r = outer.adjusted(inset, inset, -inset, -inset);
        p.setPen(QColor::fromRgb(topLeft));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor::fromRgb(bottomRight));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    int inset = 0;
    if (borderStyle_ & 0x20000) edge(inset++, resolve(kSysColor | 16, pal), resolve(kSysColor | 20, pal));
    if (borderStyle_ & 0x200) {
        edge(inset++, resolve(kSysColor | 16, pal), resolve(kSysColor | 20, pal));
        edge(inset++, resolve(kSysColor | 21, pal), resolve(kSysColor | 22, pal));
    }
    const QRect client = clientRect();
    p.fillRect(client, QColor::fromRgb(resolve(backColor_, pal)));
    p.drawImage(client.topLeft(), image_);
    if (bars_->barShown(0) && bars_->barShown(1)) {
        const int ext = bars_->extent();
        p.fillRect(QRect(client.right() + 1, client.bottom() + 1, ext, ext), pal.color(QPalette::Button));
    }
}

} // namespace station
