// Figures of the list control: listing a folder of 10,000 files (goal: under 50 ms) and one repaint (goal: under
// 2 ms whatever the number of items). Runs on Qt's offscreen platform.
#include "listcontrol/folder_search.h"
#include "listcontrol/mc_listbox.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using station::McListBox;

namespace {

QTemporaryDir* bigFolder()
{
    static QTemporaryDir* dir = [] {
        auto* d = new QTemporaryDir();
        for (int i = 0; i < 10000; ++i) {
            QFile f(d->filePath(QString("Programme %1 - Episode.mp4").arg(i, 5, 10, QChar('0'))));
            f.open(QIODevice::WriteOnly);
        }
        QDir().mkpath(d->filePath("sub"));
        return d;
    }();
    return dir;
}

std::unique_ptr<McListBox> makeBox()
{
    auto box = std::make_unique<McListBox>();
    box->InitProperties();
    box->setAutoRefresh(false);
    box->resize(320, 480);
    box->show();
    return box;
}

void ListTenThousandFiles(benchmark::State& state)
{
    const QString folder = bigFolder()->path();
    auto box = makeBox();
    box->setMode(3);
    // One listing before timing: the first one of the process also pays for loading the fonts it paints with.
    box->setPath(folder + "/");
    for (auto _ : state) {
        // The stored path ends with the separator, so the folder given without it is listed anew every time.
        box->setPath(folder);
        if (box->ListCount() != 10000) state.SkipWithError("wrong count");
    }
    state.counters["files"] = double(box->ListCount());
}
BENCHMARK(ListTenThousandFiles)->Unit(benchmark::kMillisecond);

// The folder reading on its own (names, filters, order), without building items or painting.
void ReadTenThousandNames(benchmark::State& state)
{
    const QString folder = bigFolder()->path() + "/";
    for (auto _ : state) {
        QStringList files, folders;
        station::mc::searchFolder(folder, "*.*", {}, files, folders);
        benchmark::DoNotOptimize(files);
    }
}
BENCHMARK(ReadTenThousandNames)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State& state)
{
    auto box = makeBox();
    box->setGridLines(true);
    box->setBackGradient(state.range(1));
    box->setSelGradient(state.range(1));
    for (int i = 0; i < state.range(0); ++i) box->AddItem(QString("Item number %1 with some text").arg(i));
    box->Refresh();
    box->setListIndex(int(state.range(0) / 2));
    for (auto _ : state) box->Refresh();
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(Repaint)->ArgsProduct({{10, 1000, 100000}, {0, 5}})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
