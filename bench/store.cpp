// The settings store on a playlist of 10,000 entries: reading it, walking it as the playlist loader does (four keys
// per entry), and writing one key into it.
#include "core/store/ini_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using station::IniFile;

namespace {

constexpr int kEntries = 10000;

QString startTime(int i)
{
    const int s = (i * 7) % 86400;
    const int h = s / 3600 % 12;
    return QString::asprintf("%02d:%02d:%02d %s", h == 0 ? 12 : h, s / 60 % 60, s % 60, s < 43200 ? "AM" : "PM")
        + QStringLiteral(" #%1").arg(i);
}

struct Playlist {
    QTemporaryDir dir;
    QString path;
    Playlist()
    {
        path = dir.path() + QStringLiteral("/Big.plt");
        QByteArray text = "\r\n";
        for (int i = 0; i < kEntries; ++i) {
            if (i) text += "\r\n";
            text += "[" + startTime(i).toUtf8() + "]\r\nDuration=0:30:0\r\nEndTime=09:30:00 PM\r\nFileName=programme"
                + QByteArray::number(i) + "\r\nPath=/srv/media/programmes/programme" + QByteArray::number(i) + ".mp4\r\n";
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
    }
};

Playlist& playlist()
{
    static Playlist p;
    return p;
}

void walk(IniFile& ini, benchmark::State& st)
{
    auto sections = ini.Sections();
    const int n = sections.Count();
    qsizetype total = 0;
    for (int i = 1; i <= n; ++i) {
        const QString name = sections.Item(i).Name();
        total += ini.ReadValue(name, QStringLiteral("Duration")).size();
        total += ini.ReadValue(name, QStringLiteral("EndTime")).size();
        total += ini.ReadValue(name, QStringLiteral("FileName")).size();
        total += ini.ReadValue(name, QStringLiteral("Path")).size();
    }
    if (n != kEntries) st.SkipWithError("the walk did not meet every entry");
    benchmark::DoNotOptimize(total);
}

// Bind a new store object and read the file once: read from disk and parse.
void BM_Parse10kEntries(benchmark::State& st)
{
    const QString path = playlist().path;
    for (auto _ : st) {
        IniFile ini;
        ini.setFilePath(path);
        benchmark::DoNotOptimize(ini.Sections().Count());
    }
}
BENCHMARK(BM_Parse10kEntries)->Unit(benchmark::kMillisecond);

// The playlist loader's walk: Count, then Item(i).Name and four ReadValue per entry, on an already read file.
void BM_Walk10kEntriesFourKeys(benchmark::State& st)
{
    IniFile ini;
    ini.setFilePath(playlist().path);
    ini.Sections().Count();
    for (auto _ : st) walk(ini, st);
}
BENCHMARK(BM_Walk10kEntriesFourKeys)->Unit(benchmark::kMillisecond);

// The same walk starting from a newly bound object (the first call reads and parses the file).
void BM_Walk10kEntriesFourKeysFromCold(benchmark::State& st)
{
    for (auto _ : st) {
        IniFile ini;
        ini.setFilePath(playlist().path);
        walk(ini, st);
    }
}
BENCHMARK(BM_Walk10kEntriesFourKeysFromCold)->Unit(benchmark::kMillisecond);

// The same walk through the whole-file view: one look at the disk for all entries.
void BM_Walk10kEntriesFourKeysAsTable(benchmark::State& st)
{
    IniFile ini;
    ini.setFilePath(playlist().path);
    const QStringList keys = {QStringLiteral("Duration"), QStringLiteral("EndTime"), QStringLiteral("FileName"),
                              QStringLiteral("Path")};
    for (auto _ : st) {
        const QList<QStringList> rows = ini.sectionTable(keys);
        if (rows.size() != kEntries) st.SkipWithError("the table does not hold every entry");
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Walk10kEntriesFourKeysAsTable)->Unit(benchmark::kMillisecond);

// One WriteValue into the 10,000-entry file: read-modify-write, flushed to disk and renamed over the file.
void BM_WriteOneKeyInto10kEntries(benchmark::State& st)
{
    IniFile ini;
    ini.setFilePath(playlist().path);
    int i = 0;
    for (auto _ : st) ini.WriteValue(QStringLiteral("Playlist"), QStringLiteral("LastPosition"), QString::number(++i));
}
BENCHMARK(BM_WriteOneKeyInto10kEntries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
