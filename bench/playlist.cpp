// The playlist manager on a playlist of 10,000 entries: loading it (file to entry list, and on into the window's
// list), writing it, and the time schedule's lookup of the current second against a walk of the list.
#include "core/convert/convert.h"
#include "platform/real/real_platform.h"
#include "core/playlist/frmPlaylist.h"
#include "core/playlist/playlist_file.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <clocale>
#include <ctime>

using namespace station;
using namespace station::playlist;

namespace {

constexpr int kEntries = 10000;

Rows bigPlaylist()
{
    Rows rows;
    rows.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const QTime t = QTime(0, 0, 0).addSecs(i * 8);
        rows.push_back({convert::startTimeText(t), QStringLiteral("0:0:7"), convert::addSecondsToTime(t, 7),
                        QStringLiteral("programme%1").arg(i),
                        QStringLiteral("/srv/media/programmes/programme%1.mp4").arg(i)});
    }
    return rows;
}

// Changes the file's time so that the store reads the file afresh, as after the program's own rewrite.
void touch(const QString& path)
{
    static qint64 n = 0;
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + ++n * 1000), QFileDevice::FileModificationTime);
}

void LoadPlaylistFileToEntryList(benchmark::State& state)
{
    const QString path = playlistFolder() + QStringLiteral("/big.plt");
    EntryList list;
    for (auto _ : state) {
        state.PauseTiming();
        touch(path);
        state.ResumeTiming();
        OpenPlaylist(QStringLiteral("big.plt"));
        list.setRows(readPlaylist(IniPlaylist()));
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["entries"] = list.count();
}
BENCHMARK(LoadPlaylistFileToEntryList)->Unit(benchmark::kMillisecond);

void LoadPlaylistIntoTheWindow(benchmark::State& state)
{
    frmPlaylist& w = Forms::get<frmPlaylist>();
    const QString path = playlistFolder() + QStringLiteral("/big.plt");
    for (auto _ : state) {
        state.PauseTiming();
        touch(path);
        state.ResumeTiming();
        w.manager().editor.loadPlaylist(QStringLiteral("big.plt"));
        benchmark::DoNotOptimize(w.ListPlay->Count());
    }
    state.counters["rows"] = w.ListPlay->Count();
}
BENCHMARK(LoadPlaylistIntoTheWindow)->Unit(benchmark::kMillisecond);

void SavePlaylistOf10000(benchmark::State& state)
{
    const Rows rows = bigPlaylist();
    for (auto _ : state) benchmark::DoNotOptimize(SavePlaylist(rows, QStringLiteral("saved.plt")));
}
BENCHMARK(SavePlaylistOf10000)->Unit(benchmark::kMillisecond);

// The time schedule's question every second: which entry starts now? A hit and a miss.
void TimeScheduleLookup(benchmark::State& state)
{
    EntryList list;
    list.setRows(bigPlaylist());
    const QString hit = list.row(kEntries - 1)->start, miss = QStringLiteral("11:59:59 PM");
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.find(hit));
        benchmark::DoNotOptimize(list.find(miss));
    }
}
BENCHMARK(TimeScheduleLookup);

// The same question with the time text made from the clock's time, as each tick does.
void TimeScheduleSecond(benchmark::State& state)
{
    EntryList list;
    list.setRows(bigPlaylist());
    QTime t(21, 0, 0);
    for (auto _ : state) {
        t = t.addSecs(1);
        benchmark::DoNotOptimize(list.find(convert::startTimeText(t)));
    }
}
BENCHMARK(TimeScheduleSecond);

// For comparison: finding the row by walking the window's list, a hit near the end and a miss.
void ListWalkLookup(benchmark::State& state)
{
    frmPlaylist& w = Forms::get<frmPlaylist>();
    w.manager().editor.loadPlaylist(QStringLiteral("big.plt"));
    const QString hit = w.ListPlay->Text(w.ListPlay->Count()), miss = QStringLiteral("11:59:59 PM");
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.ListPlay->FindItem(hit));
        benchmark::DoNotOptimize(w.ListPlay->FindItem(miss));
    }
}
BENCHMARK(ListWalkLookup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
    tzset();
    QApplication app(argc, argv);   // --benchmark_* flags are left alone
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    auto platform = createRealPlatform();
    platform->setAppPath(dir.path());
    Platform::install(platform.get());
    QDir().mkpath(playlistFolder());
    SavePlaylist(bigPlaylist(), QStringLiteral("big.plt"));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Forms::unloadAll();
    Platform::install(nullptr);
    return 0;
}
