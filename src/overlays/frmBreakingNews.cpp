/*
 * Shows a frameless, always-on-top news ticker that plays a looping movie and passes it the text
 * to run through a movie variable. The constructor builds the movie, its reveal and retry helpers,
 * and a drag surface that covers the window. Form_Load then sizes the movie view and surface,
 * loads the movie with its first text, and places the window at the left edge held from
 * Settings.ini. Mouse events on the surface go through eventFilter, which starts a system move and
 * saves the left edge only after it has changed. The settings window only lays out five buttons.
 */
#include "frmBreakingNews.h"
#include "core/output/movie_retry.h"
#include "core/output/panel_reveal.h"
#include "above_output.h"
#include "core/convert/convert.h"
#include "core/output/twips_geometry.h"
#include "core/shared/form_extender.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace station {

namespace {
// The section in Settings.ini that holds the ticker's left edge for both the read in Form_Load and
// the writes in Form_MouseMove.
const QString kSection = QStringLiteral("BreakingNews");
}

frmBreakingNews::frmBreakingNews() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmBreakingNews"));
    setWindowTitle(objectName());
    // The window's size in twips, converted per axis: at 15 twips a pixel, 10560 by 1650 gives 704
    // by 110 pixels.
    resize(twipsToPixels(10560, tw::perPixelX()), twipsToPixels(1650, tw::perPixelY()));
    Flash = platform().createMovie(this);
    Flash->setWindowMode(MovieControl::WindowMode::Window);
    Flash->setScaleMode(MovieControl::ScaleMode::ShowAll);
    Flash->setLoop(true);
    Flash->play();
    reveal_ = std::make_unique<PanelReveal>(this, *Flash);
    // The lambda reads text_ each time it runs, so a retried movie gets the latest text given, not
    // the text from construction time.
    retry_ = std::make_unique<MovieRetry>(*Flash, [this] { Flash->setVariable(kTextVariable, text_); });
    // The ticker's drag surface lies over the movie and paints nothing, so the operator can always grab the window.
    Pic = new QWidget(this);
    Pic->setMouseTracking(true);
    // Mouse presses and moves over the surface reach eventFilter below.
    Pic->installEventFilter(this);
    win = std::make_unique<FormExtender>(this, objectName());
    win->SetOnTop(true);
    keepAboveOthers(this);
}

frmBreakingNews::~frmBreakingNews() = default;

QString frmBreakingNews::moviePath() const { return platform().path(QStringLiteral("Media/FlashBN/bn.swf")); }

void frmBreakingNews::Form_Load()
{
    OpenSettings();
    win->SetRecordFile(platform().path(QStringLiteral("Window.ini")));
    // The view is sized to the window before the movie is loaded into it.
    if (QWidget* v = Flash->view()) v->setGeometry(0, 0, width(), height());
    Flash->setMovie(moviePath());
    text_ = QStringLiteral("Hello Oskel");
    Flash->setVariable(kTextVariable, text_);
    Pic->setGeometry(0, 0, width(), height());
    Pic->raise();
    const QString left = IniSett().ReadValue(kSection, QStringLiteral("Left"), QString());
    const convert::StoredValue stored{QStringLiteral("Settings.ini"), kSection, QStringLiteral("Left"), left};
    shared::SetFormLeft(this, tw::heldFormLeft(this, stored));
    // Taken from the placed window rather than from the stored text, so a later move compares
    // against where the window actually stands.
    lastLeft_ = shared::FormLeft(this);
}

void frmBreakingNews::LoadNews(const QString& text)
{
    Flash->setMovie(moviePath());
    text_ = text;
    Flash->setVariable(kTextVariable, text);
}

void frmBreakingNews::Form_MouseDown() { platform().desktop().startSystemMove(this); }

// Written only when the window moved: a mouse passing over the ticker must not rewrite Settings.ini.
void frmBreakingNews::Form_MouseMove()
{
    const double left = shared::FormLeft(this);
    // An exact comparison: any change in the left edge, however small, is written.
    if (left == lastLeft_) return;
    IniSett().WriteValue(kSection, QStringLiteral("Left"), convert::numberText(left));
    lastLeft_ = left;
}

bool frmBreakingNews::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Pic) {
        if (e->type() == QEvent::MouseButtonPress) {
            Form_MouseDown();
            Form_MouseMove();   // the move has ended when the press handler returns
        } else if (e->type() == QEvent::MouseMove) {
            Form_MouseMove();
        }
    }
    // Events are not consumed here, so the drag surface still receives them.
    return QWidget::eventFilter(watched, e);
}

frmBreakingNewsSett::frmBreakingNewsSett() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmBreakingNewsSett"));
    setWindowTitle(QStringLiteral("Breaking news"));
    auto* row = new QHBoxLayout(this);
    // None of these buttons has an action.
    for (auto [button, caption] : {std::pair{&cmdLoad, "&Load"}, {&cmdSave, "&Save"}, {&cmdNew, "&New"},
                                   {&cmdDelete, "&Delete"}, {&cmdClose, "&Close"}}) {
        *button = new QPushButton(QString::fromLatin1(caption), this);
        row->addWidget(*button);
    }
}

} // namespace station
