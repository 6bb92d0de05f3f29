/*
 * Restores and records a window's place and size in an INI file that IniFile opens afresh on each
 * call. An event filter on the window drives it: moves and resizes restart one timer whose expiry
 * calls Save, hiding or destruction writes a pending save at once, and showing reapplies
 * keep-on-top. Restore checks the four stored keys and notes unusable values once.
 */
#include "form_extender.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include "core/store/ini_file.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include "screen.h"
#include <QEvent>
#include <algorithm>

namespace station {

namespace {
// Delay after the last move or resize before the record is written; each event restarts it, so a
// drag writes once.
constexpr int kSettleMs = 500;

// Bundles file, section, key and stored text so that a note can name where a bad value sits.
convert::StoredValue stored(const IniFile& ini, const QString& section, const char* key)
{
    return {QStringLiteral("Window.ini"), section, QString::fromLatin1(key),
            ini.ReadValue(section, QString::fromLatin1(key), QString())};
}

// A recorded place in twips: a whole number; any other text is not used, and is named once.
std::optional<double> recordedPlace(const IniFile& ini, const QString& section, const char* key)
{
    const convert::StoredValue v = stored(ini, section, key);
    const auto n = convert::wholeNumber(v.value);
    if (!n && !v.value.trimmed().isEmpty())
        convert::noteOnce(convert::valueNote(v, QStringLiteral("a number"), QStringLiteral("it is not used")));
    return n;
}

// A recorded size in twips: a positive whole number, held to the screen's (a hand-edited one never makes a window
// larger than all the monitors together). Any other text is not used; both are named once.
std::optional<double> recordedSize(const IniFile& ini, const QString& section, const char* key, double screenTwips)
{
    const convert::StoredValue v = stored(ini, section, key);
    const auto n = convert::wholeNumber(v.value);
    // Zero and negatives are refused like text; an empty value is simply absent and is not noted.
    if (!n || *n <= 0) {
        if (!v.value.trimmed().isEmpty())
            convert::noteOnce(
                convert::valueNote(v, QStringLiteral("a size above 0"), QStringLiteral("it is not used")));
        return std::nullopt;
    }
    // Held between 1 and the screen's extent in twips; the floor of 1 keeps the range valid even
    // when the screen measures 0.
    return convert::heldWholeNumber(v, 1, std::max(1.0, screenTwips));
}
} // namespace

// Two windows of one class without object names fall back to the same section.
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
    // Writes a pending position to the old file before switching, then applies the new file's
    // record.
    flush();
    file_ = path;
    Restore();
}

void FormExtender::Restore()
{
    if (!window_ || file_.isEmpty() || !Platform::installed()) return;
    IniFile ini;
    ini.setFilePath(file_);
    const double tx = shared::TwipsPerPixelX(), ty = shared::TwipsPerPixelY();
    const QRect screen = platform().monitors().virtualScreen();
    const auto left = recordedPlace(ini, name_, "Left"), top = recordedPlace(ini, name_, "Top");
    const auto width = recordedSize(ini, name_, "Width", screen.width() * tx);
    const auto height = recordedSize(ini, name_, "Height", screen.height() * ty);
    // While set, the Move and Resize events this method causes schedule no save.
    restoring_ = true;
    // Size applies only when both Width and Height are usable; the place likewise needs both Left
    // and Top.
    if (width && height) window_->resize(twipsToPixels(*width, tx), twipsToPixels(*height, ty));
    if (left && top) {
        bool visible = !window_->isWindow();
        if (!visible) {
            const QPoint origin = platform().monitors().primary().monitor.topLeft();
            // In floating point: a hand-edited "1e300" must not wrap round onto a monitor.
            const QRectF at(QPointF(origin) + QPointF(*left / tx, *top / ty), QSizeF(window_->frameGeometry().size()));
            for (const MonitorInfo& m : platform().monitors().list())
                if (QRectF(m.monitor).intersects(at)) visible = true;
        }
        // Example: with 15 twips per pixel and the primary monitor at (0,0), Left 1500 and Top
        // 3000 put the frame at pixel (100,200), applied when that rectangle meets any monitor.
        if (visible) {
            shared::SetFormLeft(window_, *left);
            shared::SetFormTop(window_, *top);
        } else {
            convert::noteOnce(convert::valueNote(stored(ini, name_, "Left"), QStringLiteral("a place on a monitor"),
                                                 QStringLiteral("the window keeps its place")));
        }
    }
    restoring_ = false;
}

void FormExtender::Save()
{
    // Cleared and the timer stopped even when nothing is written below, so a skipped save is not
    // retried at hide or destruction.
    pending_ = false;
    if (saveTimer_) saveTimer_->setEnabled(false);
    if (!window_ || file_.isEmpty() || !Platform::installed()) return;
    const Qt::WindowStates st = window_->windowState();
    // A minimized, maximized or full-screen window keeps its last normal record.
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
    // The timer is made once and reused; disabling then enabling it restarts the countdown.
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
            // Moves and resizes of a hidden window are not recorded.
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
