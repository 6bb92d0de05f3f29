#include "form_extender.h"
#include "core/convert/convert.h"
#include "core/store/ini_file.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include "screen.h"
#include <QEvent>

namespace station {

namespace {
constexpr int kSettleMs = 500;

std::optional<double> readNumber(const IniFile& ini, const QString& section, const char* key)
{
    return convert::wholeNumber(ini.ReadValue(section, QString::fromLatin1(key), QString()));
}
} // namespace

FormExtender::FormExtender(QWidget* window, QString name) : QObject(nullptr), window_(window), name_(std::move(name))
{
    if (name_.isEmpty() && window) {
        name_ = window->objectName();
        if (name_.isEmpty()) name_ = QString::fromLatin1(window->metaObject()->className());
    }
    if (window) window->installEventFilter(this);
}

FormExtender::~FormExtender()
{
    flush();
    if (window_) window_->removeEventFilter(this);
}

void FormExtender::SetOnTop(bool on)
{
    onTop_ = on;
    if (window_ && Platform::installed()) platform().desktop().keepOnTop(window_, on);
}

void FormExtender::SetRecordFile(const QString& path)
{
    flush();
    file_ = path;
    Restore();
}

void FormExtender::Restore()
{
    if (!window_ || file_.isEmpty() || !Platform::installed()) return;
    IniFile ini;
    ini.setFilePath(file_);
    const auto left = readNumber(ini, name_, "Left"), top = readNumber(ini, name_, "Top");
    const auto width = readNumber(ini, name_, "Width"), height = readNumber(ini, name_, "Height");
    restoring_ = true;
    const double tx = shared::TwipsPerPixelX(), ty = shared::TwipsPerPixelY();
    if (width && height && *width > 0 && *height > 0)
        window_->resize(twipsToPixels(*width, tx), twipsToPixels(*height, ty));
    if (left && top) {
        bool visible = !window_->isWindow();
        if (!visible) {
            const QPoint origin = platform().monitors().primary().monitor.topLeft();
            const QRect at(origin + QPoint(twipsToPixels(*left, tx), twipsToPixels(*top, ty)),
                           window_->frameGeometry().size());
            for (const MonitorInfo& m : platform().monitors().list())
                if (m.monitor.intersects(at)) visible = true;
        }
        if (visible) {
            shared::SetFormLeft(window_, *left);
            shared::SetFormTop(window_, *top);
        }
    }
    restoring_ = false;
}

void FormExtender::Save()
{
    pending_ = false;
    if (saveTimer_) saveTimer_->setEnabled(false);
    if (!window_ || file_.isEmpty() || !Platform::installed()) return;
    const Qt::WindowStates st = window_->windowState();
    if (st & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    IniFile ini;
    ini.setFilePath(file_);
    const double tx = shared::TwipsPerPixelX(), ty = shared::TwipsPerPixelY();
    ini.WriteValue(name_, QStringLiteral("Left"), convert::numberText(shared::FormLeft(window_)));
    ini.WriteValue(name_, QStringLiteral("Top"), convert::numberText(shared::FormTop(window_)));
    ini.WriteValue(name_, QStringLiteral("Width"), convert::numberText(window_->width() * tx));
    ini.WriteValue(name_, QStringLiteral("Height"), convert::numberText(window_->height() * ty));
}

void FormExtender::scheduleSave()
{
    if (!record_ || file_.isEmpty() || restoring_ || !Platform::installed()) return;
    if (!saveTimer_) saveTimer_ = platform().clock().makeTimer(kSettleMs, [this] { Save(); });
    pending_ = true;
    saveTimer_->setEnabled(false);
    saveTimer_->setEnabled(true);
}

void FormExtender::flush()
{
    if (pending_) Save();
}

bool FormExtender::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == window_) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (window_->isVisible()) scheduleSave();
            break;
        case QEvent::Hide:
            flush();
            break;
        case QEvent::Show:
            if (onTop_ && Platform::installed()) platform().desktop().keepOnTop(window_, true);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace station
