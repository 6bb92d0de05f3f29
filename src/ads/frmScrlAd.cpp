#include "frmScrlAd.h"
#include "core/shared/procedures.h"
#include "core/shared/screen.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace station {

namespace {
constexpr double kDesignWidth = 12990, kDesignHeight = 3255, kStepTwips = 60;

// The window's own strip picture: the station's name along a coloured band.
QPixmap designPicture(int height)
{
    QPixmap p(height * 8, height);
    QPainter g(&p);
    QLinearGradient band(0, 0, p.width(), 0);
    band.setColorAt(0, QColor(20, 40, 120));
    band.setColorAt(1, QColor(150, 20, 40));
    g.fillRect(p.rect(), band);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(8, height / 2));
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("Merivon 6.0"));
    return p;
}
} // namespace

double scrlAdStep(double picLeft, double picWidth, double windowWidth)
{
    if (picLeft < -picWidth) return windowWidth - 1;
    return picLeft - kStepTwips;
}

unsigned scrlAdEdges(const QPoint& p, const QSize& size, int zone)
{
    unsigned e = EdgeNone;
    if (p.x() < zone) e |= EdgeLeft;
    if (p.x() >= size.width() - zone) e |= EdgeRight;
    if (p.y() < zone) e |= EdgeTop;
    if (p.y() >= size.height() - zone) e |= EdgeBottom;
    return e;
}

QRect scrlAdResized(const QRect& start, unsigned edges, const QPoint& delta, int zone)
{
    // Each grabbed edge follows the pointer on its own, up to where the window would be no wider (or higher) than
    // both edge zones: there it stops, and the other edge of a corner goes on following.
    const int least = 2 * zone + 1;
    QRect r = start;
    if (edges & EdgeLeft) r.setLeft(std::min(start.left() + delta.x(), start.right() - least + 1));
    if (edges & EdgeRight) r.setRight(std::max(start.right() + delta.x(), start.left() + least - 1));
    if (edges & EdgeTop) r.setTop(std::min(start.top() + delta.y(), start.bottom() - least + 1));
    if (edges & EdgeBottom) r.setBottom(std::max(start.bottom() + delta.y(), start.top() + least - 1));
    return r;
}

frmScrlAd::frmScrlAd() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmScrlAd"));
    setMouseTracking(true);
}

frmScrlAd::~frmScrlAd() { Timer1.reset(); }

void frmScrlAd::Form_Load()
{
    tppX_ = shared::TwipsPerPixelX();
    tppY_ = shared::TwipsPerPixelY();
    resize(twipsToPixels(kDesignWidth, tppX_), twipsToPixels(kDesignHeight, tppY_));
    // As wide as the screen, and so centred on it.
    const double screenW = shared::ScreenWidth();
    resize(twipsToPixels(screenW, tppX_), height());
    shared::SetFormLeft(this, (screenW - shared::FormWidth(this)) / 2);
    Pic = new QLabel(this);
    Pic->setPixmap(designPicture(height()));
    Pic->resize(Pic->pixmap().size());
    Pic->move(0, 0);
    Pic->installEventFilter(this);
    Timer1 = platform().clock().makeTimer(1, [this] { Timer1_Timer(); }, true);
}

void frmScrlAd::Timer1_Timer()
{
    if (!Pic) return;
    picLeft_ = scrlAdStep(picLeft_, pixelsToTwips(Pic->width(), tppX_), pixelsToTwips(width(), tppX_));
    Pic->move(twipsToPixels(picLeft_, tppX_), 0);
}

// A press on the picture drags the window (the drag ends centred horizontally).
bool frmScrlAd::eventFilter(QObject* o, QEvent* e)
{
    if (o == Pic && e->type() == QEvent::MouseButtonPress) {
        shared::DragForm(this);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmScrlAd::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        shared::DragForm(this);
        return;
    }
    // A left press moves the window (inside) or the edges it lies on, until the button is released.
    tracking_ = true;
    grabbed_ = scrlAdEdges(e->position().toPoint(), size(), kZonePixels);
    pressGlobal_ = e->globalPosition().toPoint();
    pressGeometry_ = geometry();
    if (grabbed_ == EdgeNone) setCursor(Qt::SizeAllCursor);
}

void frmScrlAd::mouseMoveEvent(QMouseEvent* e)
{
    if (tracking_) {
        const QPoint delta = e->globalPosition().toPoint() - pressGlobal_;
        if (grabbed_ == EdgeNone) move(pressGeometry_.topLeft() + delta);
        else setGeometry(scrlAdResized(pressGeometry_, grabbed_, delta, kZonePixels));
        return;
    }
    // The pointer shows what a press would do there; later tests win, as corners are tested last.
    const unsigned edges = scrlAdEdges(e->position().toPoint(), size(), kZonePixels);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (edges & (EdgeLeft | EdgeRight)) shape = Qt::SizeHorCursor;
    if (edges & (EdgeTop | EdgeBottom)) shape = Qt::SizeVerCursor;
    if (edges == (EdgeLeft | EdgeTop) || edges == (EdgeRight | EdgeBottom)) shape = Qt::SizeFDiagCursor;
    if (edges == (EdgeRight | EdgeTop) || edges == (EdgeLeft | EdgeBottom)) shape = Qt::SizeBDiagCursor;
    setCursor(shape);
}

void frmScrlAd::mouseReleaseEvent(QMouseEvent* e)
{
    if (!tracking_ || e->button() != Qt::LeftButton) return;
    tracking_ = false;
    setCursor(Qt::ArrowCursor);
    shared::DragForm(this);   // ends centred horizontally on the screen
}

} // namespace station
