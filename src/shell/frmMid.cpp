/*
 * Builds and runs the operator's control window: a button strip over an MDI client area and a
 * ten-panel status bar, plus a status timer and a tray icon. Form_Load points the dialogs at this
 * window and the output window, binds the settings, then LoadSett applies every feature-switch row
 * from Settings.ini before the resume, cursor, taskbar and start-up rows. Switch is the runtime
 * path for one row: flag, check mark, on or off step, stored value, then afterWrite. Child windows
 * are wrapped in MDI frames by adoptChild, and eventFilter keeps each frame's visibility in step
 * with its child. Closing goes through MDIForm_QueryUnload, which can refuse it.
 */
#include "frmMid.h"
#include "core/shared/startup_notes.h"
#include "core/convert/value_notes.h"
#include <QMenu>
#include <cstdio>
#include "core/convert/convert.h"
#include "core/output/frmPlayer.h"
#include "core/shared/shared.h"
#include "core/store/store.h"
#include "shell_resources.h"
#include "feature_switches.h"
#include "platform/qt/controls_statusbar.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace station {

// The flag the output switch row reaches by reference; it lives outside any one window, so the
// constructor resets it.
bool OutputShown = false;

void ShowTaskbar(bool show) { platform().desktop().showTaskbar(show); }

namespace {

// Vertical sizes are converted with the X ratio as well.
int px(double twips) { return twipsToPixels(twips, platform().monitors().twipsPerPixelX()); }

// The client area: white, with the station's picture in the middle.
class MidArea : public QMdiArea {
public:
    explicit MidArea(QWidget* parent) : QMdiArea(parent)
    {
        setBackground(Qt::white);
        picture_ = QPixmap(QStringLiteral(":/station/background.png"));
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QMdiArea::paintEvent(e);
        if (picture_.isNull()) return;
        QPainter p(viewport());
        // The picture fills at most 80% of the viewport and is never enlarged: a 1000x500 picture
        // in an 800x600 viewport bounds to 640x480, keeps its aspect at 640x320, and is drawn at
        // (80, 140).
        const QSize s = picture_.size().scaled(viewport()->size() * 0.8, Qt::KeepAspectRatio).boundedTo(picture_.size());
        p.drawPixmap(QRect(QPoint((viewport()->width() - s.width()) / 2, (viewport()->height() - s.height()) / 2), s),
                     picture_);
    }

private:
    QPixmap picture_;
};

// The button strip reports a click on its own surface.
class ButtonStrip : public QWidget {
public:
    std::function<void()> onClick;
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        // A strip without a handler ignores the click.
        if (onClick) onClick();
    }
};

} // namespace

frmMid::frmMid()
{
    initShellResources();
    // Unlike the member flags, this global would otherwise keep a value from an earlier control
    // window.
    OutputShown = false;   // every feature starts off; LoadSett sets them from the stored state
    setObjectName(QStringLiteral("frmMid"));
    setWindowTitle(QStringLiteral("Merivon 5.0"));
    setWindowIcon(QIcon(QStringLiteral(":/station/icon.png")));
    buildDesign();
    buildMenus();
    wireHandlers();
}

frmMid::~frmMid()
{
    // The hot-key callback is cleared before the window goes, so the desktop holds no handler for
    // it.
    if (platform().desktop().onHotKey) platform().desktop().onHotKey = nullptr;
    // The child windows go with the client area after this: each would ask the area, then half destroyed, to take
    // its frame away (see adoptChild).
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (QWidget* w = sub->widget()) disconnect(w, &QObject::destroyed, sub, nullptr);
}

void frmMid::buildDesign()
{
    resize(px(9600), px(6600));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* strip = new ButtonStrip(body);
    strip->onClick = [this] { Picture1_Click(); };
    Picture1 = strip;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(px(615));
    ThemedButton5 = new QPushButton(QStringLiteral("Start broadcast"), Picture1);
    ThemedButton5->setObjectName(QStringLiteral("ThemedButton5"));
    ThemedButton5->setGeometry(px(120), px(120), px(3615), px(375));
    ThemedButton6 = new QPushButton(QStringLiteral("Stop broadcast"), Picture1);
    ThemedButton6->setObjectName(QStringLiteral("ThemedButton6"));
    ThemedButton6->setGeometry(px(3960), px(120), px(3615), px(375));
    connect(ThemedButton5, &QPushButton::clicked, this, [this] { ThemedButton5_Click(); });
    connect(ThemedButton6, &QPushButton::clicked, this, [this] { ThemedButton6_Click(); });
    column->addWidget(Picture1);

    mdiArea = new MidArea(body);
    column->addWidget(mdiArea, 1);

    Panel = new StatusBar(body);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFixedHeight(px(495));
    // Ten panels of 1440 twips, except panel 4 at 1540 and panel 6 at 1700.
    for (int i = 1; i <= 10; ++i) Panel->addPanel(px(i == 4 ? 1540 : i == 6 ? 1700 : 1440));
    column->addWidget(Panel);
    setCentralWidget(body);

    Timer1 = platform().clock().makeTimer(1000, [this] { Timer1_Timer(); }, true);

    Tray = platform().createTrayIcon();
    Tray->setIcon(QIcon(QStringLiteral(":/station/icon.png")));
    Tray->onActivate = [this] { Tray_Activate(); };
    Tray->onMouseUp = [this](int b) { Tray_MouseUp(b); };
}

void frmMid::Form_Load()
{
    // Notices raised from here on stand on this window's monitor and keep off the output.
    Dialogs& d = platform().dialogs();
    // Through the QPointer the getter returns nullptr once this window is destroyed, rather than a
    // dangling pointer.
    d.controlWindow = [self = QPointer<frmMid>(this)]() -> QWidget* { return self.data(); };
    // Checked with isLoaded first, because Forms::get would load the output window just to answer.
    d.outputWindow = []() -> QWidget* { return Forms::isLoaded<frmPlayer>() ? &Forms::get<frmPlayer>() : nullptr; };
    // Settings are bound before LoadSett, which reads every row through IniSett.
    OpenSettings();
    LoadSett();
    RegisterAutoRun();
    Tray->setToolTip(QStringLiteral("Merivon 5.0"));
    registerHotKeys();
    shared::SetScreenSaverActive(0);
    removeMinimiseBox();
    setWindowTitle(kAppTitle);
}

void frmMid::RegisterAutoRun()
{
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    platform().desktop().setStartWithLogin(QStringLiteral("My App"), platform().path(exe));
}

void frmMid::removeMinimiseBox()
{
    // The window is designed with a minimise box; the load flips it off.
    Qt::WindowFlags f = windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    // Clears the minimise bit only: when it is set, the AND yields that bit and the XOR removes
    // it; when it is not set, the AND is zero and f is unchanged.
    f ^= Qt::WindowMinimizeButtonHint & f;
    // Told to the window system directly, so that a window already shown is not hidden and shown again.
    overrideWindowFlags(f);
    // Before the native window exists there is no handle, and overrideWindowFlags alone carries
    // the flags.
    if (QWindow* h = windowHandle()) h->setFlags(f);
}

void frmMid::applyStartRow(const FeatureSwitch& s)
{
    // Only the exact text "True" reads as on; a missing key, "true" or "1" leaves the feature off.
    const bool on = FeatureSwitch::storedOn(IniSett().ReadValue(s.section, s.key));
    s.flag(*this) = on;
    if (QAction* a = mnu(s.menu)) a->setChecked(on);
    // Start steps differ from the runtime ones and run in both states; the Monitor2 row's
    // startOff, for instance, unloads the output window and places it again.
    const SwitchStep& step = on ? s.startOn : s.startOff;
    if (step) step(*this);
}

void frmMid::LoadSett()
{
    reportStartRows();
    // Rows run in table order, so the Monitor2 row's start step runs before the output row shows
    // the output window.
    for (const auto& s : featureSwitches()) applyStartRow(s);

    // Only the exact text "1" resumes the last playlist.
    if (IniSett().ReadValue(QStringLiteral("Playlist"), QStringLiteral("LastPlay")) == QStringLiteral("1"))
        resumeLastPlay();

    // Number rows: a text that is no number (the empty text too) makes the test fail, and a failed test takes the
    // first branch.
    auto number = [](const char* key) {
        return convert::wholeNumber(IniSett().ReadValue(QStringLiteral("Settings"), QString::fromLatin1(key)));
    };
    const auto mouse = number("ShowMouse");
    // ShowMouse "abc" or an empty value gives no number and hides the cursor, as 0 does; 1 or 2
    // leaves it shown.
    if (!mouse || *mouse == 0) platform().desktop().showCursor(false);
    const auto taskbar = number("ShowTaskbar");
    if (!taskbar || *taskbar == 0) ShowTaskbar(false);
    const auto startUp = number("StartUp");
    // StartUp missing, non-numeric or 1 shows the window, 0 hides it, and any other number leaves
    // it as it is.
    if (!startUp || *startUp == 1) {
        bringUp();
    } else {
        const auto again = number("StartUp");
        if (!again || *again == 0) hide();
    }
}

void frmMid::reportStartRows()
{
    // A value is told apart from a missing key by a default no stored value can hold (values are one line).
    const QString missing = QStringLiteral("\n");
    auto read = [&](const QString& section, const QString& key) {
        // A missing key comes back as the "\n" default and is reported as a null string, while a
        // present value stays non-null, even when empty, so startRowNote can tell the two apart.
        const QString v = IniSett().ReadValue(section, key, missing);
        return v == missing ? QString() : v.isNull() ? QStringLiteral("") : v;
    };
    std::vector<StartRow> rows;
    for (const auto& s : featureSwitches()) {
        QString caption = s.menu;
        if (QAction* a = mnu(s.menu)) {
            // Ampersands, the mnemonic markers, are dropped: an entry "&Logo" in a menu "&Show" is
            // reported as "Show > Logo".
            caption = a->text().remove(QLatin1Char('&'));
            // The menu it lies in, for entries whose own caption says little ("Show").
            for (QObject* o : a->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(o); menu && !menu->title().isEmpty()) {
                    caption = menu->title().remove(QLatin1Char('&')) + QStringLiteral(" > ") + caption;
                    break;
                }
        }
        // Each switch becomes a True/False row whose unreadable value means its feature stays off.
        rows.push_back({s.section, s.key, read(s.section, s.key), StartRow::TrueFalse,
                        QStringLiteral("\"%1\" stays off").arg(caption)});
    }
    const QString playlist = QStringLiteral("Playlist"), settings = QStringLiteral("Settings");
    rows.push_back({playlist, QStringLiteral("LastPlay"), read(playlist, QStringLiteral("LastPlay")), StartRow::OneZero,
                    QStringLiteral("nothing is resumed")});
    const std::pair<const char*, const char*> numbers[] = {{"ShowMouse", "the mouse cursor is hidden"},
                                                           {"ShowTaskbar", "the taskbar is hidden"},
                                                           {"StartUp", "the control window is shown"}};
    for (const auto& [key, outcome] : numbers)
        rows.push_back({settings, QString::fromLatin1(key), read(settings, QString::fromLatin1(key)), StartRow::Number,
                        QString::fromLatin1(outcome)});

    QStringList notes;
    // The settings-file note comes first, then each row's note prefixed with "Settings.ini ".
    if (const QString file = settingsFileNote(IniSett().filePath()); !file.isEmpty()) notes << file;
    for (const StartRow& r : rows)
        if (const QString note = startRowNote(r); !note.isEmpty()) notes << QStringLiteral("Settings.ini ") + note;
    for (const QString& n : notes) convert::noteOnce(n);
}

void frmMid::MoveTo() { Forms::get<frmPlayer>().MoveTo(m_Monitor2 ? 2 : 1); }

bool frmMid::netCon() { return CNetConn().IsConnected(); }

void frmMid::OnTopSet()
{
    for (const auto& s : featureSwitches()) {
        if (!s.onTop) continue;
        // Reads the stored value rather than the in-memory flag, and only rows with an onTop step
        // are raised.
        if (IniSett().ReadValue(s.section, s.key) == QStringLiteral("True")) s.onTop(*this);
    }
}

void frmMid::Switch(const FeatureSwitch& s)
{
    // Offline, only the message appears: the flag, check mark and stored value stay as they were.
    if (s.needsInternet && !netCon()) {
        platform().dialogs().msgBox(kNoInternetMsg, MsgButtons::OK, MsgIcon::None, kAppTitle);
        return;
    }
    bool& flag = s.flag(*this);
    const bool on = !flag;
    flag = on;
    if (QAction* a = mnu(s.menu)) a->setChecked(on);
    const SwitchStep& step = on ? s.on : s.off;
    if (step) step(*this);
    // The stored value is written after the step, and afterWrite runs last; the Monitor2 and
    // output rows use it to place the output window from the new state.
    IniSett().WriteValue(s.section, s.key, convert::boolText(on));
    if (s.afterWrite) s.afterWrite(*this);
}

void frmMid::adoptChild(QWidget* w)
{
    if (!w) return;
    // A child already framed in this area is left alone, so it is never wrapped twice.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->mdiArea() == mdiArea) return;
    const bool wasVisible = w->isVisible();
    QMdiSubWindow* sub = mdiArea->addSubWindow(w);
    // Closing the frame must not delete it, along with the child it holds.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    w->installEventFilter(this);
    // When the child is destroyed, its frame leaves the area and is deleted later; the destructor
    // cuts this link first.
    connect(w, &QObject::destroyed, sub, [this, sub] {
        mdiArea->removeSubWindow(sub);
        sub->deleteLater();
    });
    // The new frame takes the visibility the child had before adoption.
    if (wasVisible) sub->show();
    else sub->hide();
}

void frmMid::bringUp()
{
    // Only shows a hidden window; it does not raise or activate one already shown.
    if (!isVisible()) show();
}

// A child window shown or hidden by its own code takes its frame inside the client area with it; showing one
// brings the control window up.
bool frmMid::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    auto* sub = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
    if (sub && sub->mdiArea() == mdiArea) {
        // ShowToParent and HideToParent arrive when the child's own code shows or hides it; the
        // frame follows, and showing also brings the control window up.
        if (e->type() == QEvent::ShowToParent) {
            sub->show();
            bringUp();
        } else if (e->type() == QEvent::HideToParent) {
            sub->hide();
        }
    }
    // The base class still sees every event, so nothing is consumed here.
    return QMainWindow::eventFilter(watched, e);
}

void frmMid::closeEvent(QCloseEvent* e)
{
    int cancel = 0;
    // The reason passed is 0; a nonzero cancel refuses the close.
    MDIForm_QueryUnload(cancel, 0);
    if (cancel) e->ignore();
    else e->accept();
}

} // namespace station
