#include "test_station.h"
#include "core/store/store.h"
#include "platform/appfolder/stored_paths.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <ctime>

namespace station::playlist::testing {

void TestListing::setPath(const QString& folder)
{
    path_ = folder;
    refresh();
}

void TestListing::setPattern(const QString& pattern)
{
    patterns_ = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns_) p = p.trimmed();
    if (patterns_.isEmpty()) patterns_ = {QStringLiteral("*")};
    refresh();
}

void TestListing::refresh()
{
    files_.clear();
    index_ = -1;
    if (path_.isEmpty()) return;
    files_ = QDir(path_).entryList(patterns_, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

void TestListing::setListIndex(int i)
{
    if (i < 0 || i >= listCount()) return;
    index_ = i;
    if (Click) Click();
}

namespace {
// Without TZ the C library looks at /etc/localtime again on every local-time conversion; a broadcast day on the fake
// clock makes millions of them. Naming the same zone file keeps the zone and spares the look-ups.
const bool zoneNamed = [] {
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    tzset();
    return true;
}();
} // namespace

Station::Station(QDateTime start) : fp()
{
    fp.fakeClock.jump(std::chrono::seconds(fp.fakeClock.now().secsTo(start)));
    previewPlayer = fp.createMediaPlayer(nullptr);
    output = fp.createMediaPlayer(nullptr);
    QDir().mkpath(fp.path(QStringLiteral("Playlist")));
}

Station::~Station() = default;

void Station::settings(const QString& iniText) { fp.writeFile(QStringLiteral("Settings.ini"), iniText.toUtf8()); }

QString Station::playlist(const QString& name, const std::vector<std::pair<QString, QString>>& entries)
{
    Rows rows;
    for (auto& [start, path] : entries)
        rows.push_back({start, QStringLiteral("0:1:0"), start, QFileInfo(path).completeBaseName(), path});
    return fp.writeFile(QStringLiteral("Playlist/") + name, playlistText(rows));
}

void Station::load()
{
    ManagerContext c(fp.fakeClock, fileList, filePlaylist, fileQuick, *previewPlayer);
    c.output.mainPlay = [this](const QString& path, double start) {
        played << path;
        playedAt.push_back(fp.fakeClock.now());
        out().setUrlAt(path, start);
        m->engine.startPositionTimer();
    };
    c.output.player = [this] { return output.get(); };
    c.helpers.fileExists = [](const QString& p) { return QFileInfo::exists(p); };
    c.helpers.fileTitle = [](const QString& n) { return QFileInfo(n).completeBaseName(); };
    c.helpers.randomNumber = [this](int first, int count) {
        draws.emplace_back(first, count);
        if (randoms.empty()) return first;
        const int r = randoms.front();
        randoms.pop_front();
        return r;
    };
    c.helpers.createEmptyFile = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    };
    c.helpers.movedPath = [](const QString& p, bool folder) { return movedStationPath(p, folder); };
    c.dialogs = &fp.fakeDialogs;
    m = std::make_unique<PlaylistManager>(std::move(c));
    fileList.Click = [this] { m->FileList_Click(); };
    filePlaylist.Click = [this] { m->editor.FilePlaylist_Click(); };
    fileQuick.Click = [this] { m->engine.FileQuick_Click(); };
    // The output window's rule: an ended item leads to PlayNext 500 ms later when "Play one after another" is ticked.
    timerMedia = fp.fakeClock.makeTimer(500, [this] { endOfItem->tick(); });
    endOfItem = std::make_unique<EndOfItem>(*timerMedia, [this] { return m->ctx.options.oneAfterAnother; },
                                            [this] { m->PlayNext(); });
    out().onMediaChange = [this] { endOfItem->mediaChanged(out().playState()); };
    out().judgeFiles(true);
    m->load();
}

QString Station::setting(const QString& key) const { return IniSett().ReadValue(QStringLiteral("Playlist"), key, {}); }

} // namespace station::playlist::testing
