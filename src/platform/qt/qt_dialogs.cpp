#include "qt_dialogs.h"
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
#include <functional>
#include <vector>

namespace station {

namespace {

QMessageBox::Icon qtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// How often the open notices look again where the output is: one that found no room may find it now (the operator
// moved or hid the output), one the output came over moves aside.
constexpr int kNoticeRetryMs = 2000;

} // namespace

QtDialogs::QtDialogs()
{
    retry_.setInterval(kNoticeRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, [this] { placeNotices(); });
}

QtDialogs::~QtDialogs()
{
    for (const auto& b : std::as_const(notices_)) delete b.data();
}

MsgAnswer QtDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(qtIcon(icon));
    QMessageBox::StandardButtons b;
    switch (buttons) {
    case MsgButtons::OK: b = QMessageBox::Ok; break;
    case MsgButtons::OKCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::AbortRetryIgnore: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MsgButtons::YesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::RetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(b);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::OK;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    default: return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    }
}

std::optional<QRect> noticePlace(const QRect& monitor, const QRect& control, const QRect& output, const QSize& box)
{
    if (box.width() > monitor.width() || box.height() > monitor.height()) return std::nullopt;
    std::vector<QRect> areas;
    if (!control.isEmpty()) areas.push_back(control);
    const QRect out = output & monitor;
    if (out.isEmpty()) {
        areas.push_back(monitor);
    } else {   // the bands beside, above and below the output
        areas.push_back(QRect(monitor.topLeft(), QPoint(out.left() - 1, monitor.bottom())));
        areas.push_back(QRect(QPoint(out.right() + 1, monitor.top()), monitor.bottomRight()));
        areas.push_back(QRect(monitor.topLeft(), QPoint(monitor.right(), out.top() - 1)));
        areas.push_back(QRect(QPoint(monitor.left(), out.bottom() + 1), monitor.bottomRight()));
    }
    for (const QRect& area : areas) {
        QRect r(QPoint(), box);
        r.moveCenter(area.center());
        r.moveLeft(std::clamp(r.left(), monitor.left(), monitor.right() + 1 - box.width()));
        r.moveTop(std::clamp(r.top(), monitor.top(), monitor.bottom() + 1 - box.height()));
        if (!r.intersects(output)) return r;
    }
    return std::nullopt;
}

void QtDialogs::showNotice(const QString& text, const QString& subject, MsgIcon icon, const QString& title)
{
    auto* box = new QMessageBox(qtIcon(icon), title, text, QMessageBox::Ok);
    box->setInformativeText(subject);
    box->setModal(false);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);   // the operator's typing stays where it is
    notices_ << box;
    placeNotices();
}

QList<QMessageBox*> QtDialogs::noticeBoxes() const
{
    QList<QMessageBox*> out;
    for (const auto& b : notices_)
        if (b) out << b.data();
    return out;
}

namespace {
// Tells the notices when the output window shows, moves or resizes. Qt sends these before the window's new place
// reaches the screen, so a notice standing where the output comes gives way before the output is seen there (a
// notice given during start-up, before the output is loaded or shown, would otherwise stand over it until the next
// retry). It watches the whole application, and only while notices are open.
class OutputWatch : public QObject {
public:
    OutputWatch(std::function<QWidget*()> output, std::function<void()> changed)
        : output_(std::move(output)), changed_(std::move(changed))
    {
    }
    void setOn(bool on)
    {
        if (on == on_ || !qApp) return;
        on_ = on;
        if (on) qApp->installEventFilter(this);
        else qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if ((t == QEvent::Show || t == QEvent::Move || t == QEvent::Resize) && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow() && output_ && o == output_())
            changed_();
        return false;
    }

private:
    std::function<QWidget*()> output_;
    std::function<void()> changed_;
    bool on_ = false;
};
} // namespace

void QtDialogs::placeNotices()
{
    notices_.removeAll(nullptr);
    QWidget* control = controlWindow ? controlWindow() : nullptr;
    QWidget* output = outputWindow ? outputWindow() : nullptr;
    if (!outputWatch_)
        outputWatch_ = std::make_unique<OutputWatch>([this] { return outputWindow ? outputWindow() : nullptr; },
                                                     [this] { placeNotices(); });
    static_cast<OutputWatch*>(outputWatch_.get())->setOn(!notices_.isEmpty());
    QScreen* screen = control ? control->screen() : QGuiApplication::primaryScreen();
    const QRect shownControl =
        control && control->isVisible() && !control->isMinimized() ? control->frameGeometry() : QRect();
    // A loaded output window that is not shown yet is about to be: its place is kept free as well.
    const QRect shownOutput = output ? output->frameGeometry() : QRect();
    for (const auto& b : std::as_const(notices_)) {
        // A box shown before the output came up (or moved) where the output now is gives way to it.
        if (b->isVisible() && !b->frameGeometry().intersects(shownOutput)) continue;
        b->adjustSize();
        const auto at = screen ? noticePlace(screen->availableGeometry(), shownControl, shownOutput, b->size())
                               : std::nullopt;
        if (!at) {
            b->hide();
            continue;
        }
        b->move(at->topLeft());
        b->show();
    }
    if (notices_.isEmpty()) retry_.stop();
    else if (!retry_.isActive()) retry_.start();
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    QString s = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? s : QString();
}

QString QtDialogs::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    if (out.isEmpty() && !filter.isEmpty()) out << filter;
    return out.join(QStringLiteral(";;"));
}

QString QtDialogs::fileOpen(const QString& title, const QString& filter, const QString& startFolder)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, startFolder, qtFilter(filter));
}

QString QtDialogs::browseForFolder(QWidget* owner, const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(owner, title, startFolder);
}

} // namespace station
