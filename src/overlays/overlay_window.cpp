#include "overlay_window.h"
#include "above_output.h"
#include "core/convert/convert.h"
#include "core/output/cMonitors.h"
#include "core/output/twips_geometry.h"
#include "core/shared/form_extender.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "mdlFlash.h"
#include "media_library.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace station {

namespace {
const OverlayKind kLogo{"FrmLogoShow", "Logo", 3690, 3360, true};
const OverlayKind kClock{"frmClockShow", "Clock", 5370, 3225, true};
const OverlayKind kStiker{"frmStikerShow", "Stiker", 4785, 3540, true};
const OverlayKind kFlashAd{"frmFlashAdShow", "FlashAd", 4860, 3450, false};
} // namespace

FrmLogoShow::FrmLogoShow() : OverlayWindow(kLogo) {}
frmClockShow::frmClockShow() : OverlayWindow(kClock) {}
frmStikerShow::frmStikerShow() : OverlayWindow(kStiker) {}
frmFlashAdShow::frmFlashAdShow() : OverlayWindow(kFlashAd) {}

OverlayWindow::OverlayWindow(const OverlayKind& kind)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), kind_(kind)
{
    setObjectName(QString::fromLatin1(kind.name));
    setWindowTitle(QString::fromLatin1(kind.name));
    // An alpha channel from the start: the window can only be blended by a compositing manager if it was made with
    // one, and a manager may start while the station runs. Without a manager the window paints opaquely anyway.
    setAttribute(Qt::WA_TranslucentBackground);
    resize(twipsToPixels(kind.designWidth, tw::perPixelX()), twipsToPixels(kind.designHeight, tw::perPixelY()));

    Platform& pf = platform();
    Flash = pf.createMovie(this);
    if (!kind.loadsMovie) Flash->setTrust(MovieControl::Trust::Advertiser);
    Flash->setWindowMode(MovieControl::WindowMode::Transparent);
    Flash->setScaleMode(MovieControl::ScaleMode::ShowAll);
    Flash->setLoop(true);
    Flash->play();
    if (QWidget* v = Flash->view()) v->setGeometry(rect());

    lbl = new QLabel(this);
    lbl->setGeometry(rect());
    lbl->setMouseTracking(true);
    lbl->installEventFilter(this);
    lbl->raise();

    Timer1 = pf.clock().makeTimer(500, [this] { Timer1_Timer(); });
    if (kind.loadsMovie) retry_ = std::make_unique<MovieRetry>(*Flash);
    win = std::make_unique<FormExtender>(this, objectName());
    win->SetOnTop(true);
    keepAboveOthers(this);
    setTransparent(false);
    // After the desktop's own watch on the window (made by setTransparent), so that this one sees a repaint first:
    // a movie that failed meanwhile blanks the window before its picture is cut.
    installEventFilter(this);
}

OverlayWindow::~OverlayWindow() = default;

void OverlayWindow::Form_Load()
{
    OpenSettings();
    win->SetRecordFile(platform().path(QStringLiteral("Window.ini")));
    // A stored file that is gone because the station's folder moved is shown from this station's own library.
    if (kind_.loadsMovie)
        mdlFlash::LoadFlashMovie(
            *Flash, medialib::stationLibraryPath(IniSett().ReadValue(section(), QStringLiteral("Path"), QString())),
            this);
    lastLeft_ = shared::FormLeft(this);
    Timer1->setEnabled(true);
}

void OverlayWindow::Timer1_Timer()
{
    const QString left = IniSett().ReadValue(section(), QStringLiteral("Left"), QString());
    const convert::StoredValue stored{QStringLiteral("Settings.ini"), section(), QStringLiteral("Left"), left};
    shared::SetFormLeft(this, tw::heldFormLeft(this, stored));
    lastLeft_ = shared::FormLeft(this);
    Timer1->setEnabled(false);
}

// The label hands the mouse to the desktop's move, which returns once the buttons are released. The left edge is
// written only when the window really moved: a mouse merely passing over an overlay must not rewrite and flush
// Settings.ini many times a second.
void OverlayWindow::lbl_MouseMove()
{
    platform().desktop().startSystemMove(this);
    const double left = shared::FormLeft(this);
    if (left == lastLeft_) return;
    IniSett().WriteValue(section(), QStringLiteral("Left"), convert::numberText(left));
    lastLeft_ = left;
}

void OverlayWindow::Form_MouseDown() { platform().desktop().startSystemMove(this); }

void OverlayWindow::SetSize(qint16& Height, qint16& Width)
{
    tw::setHeight(this, Height);
    tw::setWidth(this, Width);
    if (QWidget* v = Flash->view()) {
        tw::setHeight(v, Height);
        tw::setWidth(v, Width);
    }
    lbl->setGeometry(rect());   // a hidden window gets its resize event only when shown
}

void OverlayWindow::MoveTo(int Index)
{
    if (!monitors_) monitors_ = std::make_unique<cMonitors>();
    const auto target = monitors_->Monitor(Index);
    const auto current = monitors_->MonitorForWindow(this);
    if (!target || !current || target->hMonitor() == current->hMonitor()) return;
    const QPoint at = frameGeometry().topLeft();
    move(target->Left() + (at.x() - current->Left()), target->Top() + (at.y() - current->Top()));
}

void OverlayWindow::setTransparent(bool on)
{
    transparent_ = on;
    update();
    if (Platform::installed()) platform().desktop().followColorKey(this, kOverlayKey, on ? shapeRate_ : 0, on);
    followMovie();
}

bool OverlayWindow::showsNothing()
{
    // A see-through window shows only what its movie draws, the first frame the moment it is there; an opaque one
    // would show its player's empty stage until then. A movie that drew and draws no more is being given again to
    // a page made afresh (its process died): the window keeps off the screen until it draws again.
    const QString movie = Flash->movie();
    if (Flash->drawing()) drewMovie_ = movie;
    if (transparent_)
        return movie.isEmpty() || !Flash->failure().isEmpty() || (movie == drewMovie_ && !Flash->drawing());
    return !Flash->drawing();
}

bool OverlayWindow::holdsPicture() const { return held_ && !held_->isHidden(); }

void OverlayWindow::holdPicture()
{
    // Only a window on the screen with a movie is held; a picture already held stays (the change before has not
    // drawn yet).
    if (holdsPicture() || blank_ || !isVisible() || Flash->movie().isEmpty()) return;
    const QPixmap picture = grab();
    if (!held_) {
        held_ = new QLabel(this);
        held_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    held_->setPixmap(picture);
    held_->setGeometry(rect());
    held_->raise();
    lbl->raise();
    held_->show();
}

// A window whose movie has nothing to show (none given, one that cannot play, or in an opaque window one still
// loading) stays off the screen: neither its button face nor its key colour nor a player's error may reach the
// output.
void OverlayWindow::followMovie()
{
    // The picture held up goes with the first picture of the window after the next movie drew, or once there is
    // none to wait for.
    if (holdsPicture() && (Flash->drawing() || Flash->movie().isEmpty() || !Flash->failure().isEmpty()))
        held_->hide();
    const bool blank = !holdsPicture() && showsNothing();
    if (blank == blank_ && blankKnown_) return;
    blank_ = blank;
    blankKnown_ = true;
    if (Platform::installed()) platform().desktop().setBlank(this, blank);
}

void OverlayWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (!transparent_) p.fillRect(rect(), style()->standardPalette().color(QPalette::Button));
    else if (Platform::installed() && platform().desktop().compositing()) p.fillRect(rect(), Qt::transparent);
    else p.fillRect(rect(), kOverlayKey);
}

void OverlayWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    lbl->setGeometry(rect());
}

void OverlayWindow::mousePressEvent(QMouseEvent*) { Form_MouseDown(); }
void OverlayWindow::mouseMoveEvent(QMouseEvent*) { Form_MouseDown(); }

bool OverlayWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == this && (e->type() == QEvent::UpdateRequest || e->type() == QEvent::Show)) {
        followMovie();
        return false;
    }
    // The label takes the press too: the move starts at once and its end is stored, and neither reaches the
    // window's own surface (which would start a move that stores nothing).
    if (watched == lbl && (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress)) {
        lbl_MouseMove();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace station
