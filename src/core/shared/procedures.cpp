#include "procedures.h"
#include "app_title.h"
#include "core/store/ini_later.h"
#include "platform/qt/controls.h"
#include "platform/platform.h"
#include "screen.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace station::shared {

namespace fs = std::filesystem;

namespace {

void centreHorizontally(QWidget* form)
{
    const float left = (static_cast<float>(ScreenWidth()) - static_cast<float>(FormWidth(form))) / 2.0f;
    SetFormLeft(form, left);
}

// Some desktops hand the window to the window manager and return while the operator still drags it. This watcher
// waits for the buttons to come up and centres the window then, so the drag ends centred either way.
class DragEndWatch : public QObject {
public:
    explicit DragEndWatch(QWidget* form) : QObject(form), form_(form)
    {
        timer_ = platform().clock().makeTimer(kPollMs, [this] { poll(); }, true);
    }

private:
    static constexpr int kPollMs = 50;
    void poll()
    {
        if (platform().desktop().mouseButtons() != Qt::NoButton) return;
        timer_->setEnabled(false);
        if (form_) centreHorizontally(form_);
        deleteLater();
    }
    QPointer<QWidget> form_;
    std::unique_ptr<Timer> timer_;
};

} // namespace

void DragForm(QWidget* form)
{
    if (!form) return;
    platform().desktop().startSystemMove(form);
    centreHorizontally(form);
    if (platform().desktop().mouseButtons() != Qt::NoButton) new DragEndWatch(form);
}

void CenterForm(QWidget* form)
{
    if (!form) return;
    const float top = (static_cast<float>(ScreenHeight()) - static_cast<float>(FormHeight(form))) / 2.0f;
    SetFormTop(form, top);
    const float left = (static_cast<float>(ScreenWidth()) - static_cast<float>(FormWidth(form))) / 2.0f;
    SetFormLeft(form, left);
}

bool CreateEmptyFile(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir()) return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.close();
    return true;
}

QString GetFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QString NamedQuestion(const QString& question, const QString& name)
{
    return question + QStringLiteral("\n\n") + name;
}

namespace {

// Removes everything below and including p without following symbolic links. Folders are made writable first so
// that their read-only contents can go too. Returns false when anything could not be removed.
bool removeTree(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (ec) return false;
    bool ok = true;
    if (fs::is_directory(st)) {
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
        ec.clear();
        for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
            if (!removeTree(it->path())) ok = false;
        if (ec) ok = false;
    }
    ec.clear();
    fs::remove(p, ec);
    return ok && !ec;
}

} // namespace

bool DeleteFolder(QString path)
{
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    if (!info.isDir()) return false;
    // "//" and the like name the root once the closing "/" is gone: never wipe the whole file system.
    if (QDir(info.absoluteFilePath()).isRoot() || QDir(info.canonicalFilePath()).isRoot()) return false;
    const fs::path p(path.toStdString());
    const bool ok = removeTree(p);
    std::error_code ec;
    const bool gone = !fs::exists(fs::symlink_status(p, ec));
    return ok && gone;
}

namespace {
ExitFunction& exitFunction()
{
    static ExitFunction f = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };
    return f;
}
} // namespace

ExitFunction SetExitFunction(ExitFunction f)
{
    ExitFunction old = std::move(exitFunction());
    exitFunction() = std::move(f);
    return old;
}

namespace {
// The process ends without closing anything: what the store still has to write on its thread (the break
// countdown's last second) is written first, or it would be lost with the thread.
void endNow()
{
    ini::LaterWrites::get().drain();
    if (exitFunction()) exitFunction()();
}
} // namespace

void EndProgram() { endNow(); }

void ConfirmExit()
{
    const MsgAnswer a = platform().dialogs().msgBox(
        QStringLiteral("Are You Sure you wnat to EXIT from ") + kAppTitle + QStringLiteral("?"), MsgButtons::YesNo,
        MsgIcon::None, QStringLiteral("Exit"));
    if (a != MsgAnswer::Yes) return;
    platform().desktop().showTaskbar(true);
    endNow();
}

void SetScreenSaverActive(int value) { platform().desktop().setScreenSaverActive(static_cast<qint16>(value) != 0); }

int RandomNumber(int first, int count)
{
    // One generator for the whole process, seeded once: seeding again from the clock at every call would give the
    // same number to calls that fall into the same clock tick.
    static std::mt19937_64 gen{std::random_device{}()};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double u = unit(gen);
    if (u >= 1.0) u = std::nextafter(1.0, 0.0);
    return static_cast<int>(std::floor(u * count)) + first;
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start)
{
    return platform().dialogs().browseForFolder(owner, title, start);
}

bool FileExists(const QString& path)
{
    // No file name holds a NUL: the system would see only the part before it, and find some other file.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.contains(QChar(0))) return false;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString last = path.mid(slash + 1);
    if (!last.contains(QLatin1Char('*')) && !last.contains(QLatin1Char('?'))) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    }
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QDir dir(folder);
    if (!dir.exists()) return false;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& e : entries)
        if (wildcardMatch(last, e)) return true;
    return false;
}

namespace {
QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' ')) ++b;
    while (e > b && s[e - 1] == QLatin1Char(' ')) --e;
    return s.mid(b, e - b);
}
} // namespace

QString FileTitle(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return trimBlanks(dot < 0 ? name : name.left(dot));
}

bool FindListItem(ListView& list, const QString& text)
{
    const int row = list.FindItem(text);
    if (row < 1) return false;
    list.EnsureVisible(row);
    list.SetSelected(row, true);
    list.setFocus();
    return true;
}

} // namespace station::shared
