#include "frmLoad.h"
#include "core/shared/shared.h"
#include "shell_resources.h"
#include "frmMid.h"
#include "core/output/frmPlayer.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

namespace station {

namespace {

// Loading the control window brings the output window up, and goes on for a while after that (the overlays and
// their movies): the splash makes way the moment the output is about to show, so it never stands over the programme.
class MakeWayForTheOutput : public QObject {
public:
    explicit MakeWayForTheOutput(std::function<void()> makeWay) : makeWay_(std::move(makeWay))
    {
        qApp->installEventFilter(this);
    }
    ~MakeWayForTheOutput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && makeWay_ && dynamic_cast<frmPlayer*>(o)) std::exchange(makeWay_, nullptr)();
        return false;
    }

private:
    std::function<void()> makeWay_;
};

} // namespace

frmLoad::frmLoad() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    initShellResources();
    setObjectName(QStringLiteral("frmLoad"));
    const double tpp = platform().monitors().twipsPerPixelX();
    setFixedSize(twipsToPixels(10965, tpp), twipsToPixels(6330, tpp));
    Picture = new QLabel(this);
    Picture->setGeometry(rect());
    Picture->setScaledContents(true);
    Picture->setPixmap(QPixmap(QStringLiteral(":/station/splash.png")));
    Timer1 = platform().clock().makeTimer(2000, [this] { Timer1_Timer(); }, true);
}

void frmLoad::Form_Load() { shared::CenterForm(this); }

void frmLoad::Timer1_Timer()
{
    Timer1->setEnabled(false);
    // The warm-up's small window in the middle of the screen goes with it.
    MakeWayForTheOutput makeWay([this] {
        hide();
        if (warmHost_) warmHost_->hide();
    });
    Forms::get<frmMid>();
    endWarmUp();
    Forms::unload<frmLoad>();
}

void frmLoad::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (warmUpStarted_) return;
    warmUpStarted_ = true;
    QTimer::singleShot(50, this, [this] { warmUp(); });
}

// The first use of the media pipeline (its libraries, decoders and drawing) costs about a second. A tiny player
// hidden behind the splash plays a short generated picture while the splash waits anyway, so that the programme's
// first frame after the hand-over does not carry that cost.
void frmLoad::warmUp()
{
    if (!isVisible() || !Timer1->isEnabled()) return;
    warmHost_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                       Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    warmHost_->setAttribute(Qt::WA_ShowWithoutActivating);
    warmHost_->setGeometry(QRect(frameGeometry().center(), QSize(16, 16)));
    warmPlayer_ = platform().createMediaPlayer(warmHost_.get());
    if (QWidget* v = warmPlayer_->view()) v->setGeometry(0, 0, 16, 16);
    warmMovie_ = platform().createMovie(warmHost_.get());
    warmHost_->show();
    raise();
    warmPlayer_->setMute(true);
    warmPlayer_->setUrl(QStringLiteral("av://lavfi:color=c=black:size=16x16:rate=25:duration=0.4"));
}

void frmLoad::endWarmUp()
{
    warmMovie_.reset();
    warmPlayer_.reset();
    warmHost_.reset();
}

} // namespace station
