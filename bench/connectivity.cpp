// What one connectivity question costs: the control window asks every second for its status bar.
#include "platform/desktop/net_connectivity.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace station;

// The machine's own routing table, as the program asks it.
static void BM_QuerySystem(benchmark::State& state)
{
    NetConnectivity net;
    quint32 flags = 0;
    QString name;
    for (auto _ : state) {
        benchmark::DoNotOptimize(net.query(flags, name));
    }
}
BENCHMARK(BM_QuerySystem)->Unit(benchmark::kMicrosecond);

// A busy router's table: many routes before the default one.
static void BM_QueryLongTable(benchmark::State& state)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("route"));
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the route file");
        return;
    }
    f.write("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
    for (int i = 0; i < state.range(0); ++i)
        f.write(QStringLiteral("eth0\t%1\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n").arg(i + 1, 8, 16, QLatin1Char('0')).toLatin1());
    f.write("eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
    f.close();
    QDir().mkpath(dir.filePath("net/eth0"));
    QFile op(dir.filePath("net/eth0/operstate"));
    if (op.open(QIODevice::WriteOnly)) op.write("up\n");
    op.close();
    NetConnectivity net(dir.filePath("route"), dir.filePath("net"));
    quint32 flags = 0;
    QString name;
    for (auto _ : state) {
        benchmark::DoNotOptimize(net.query(flags, name));
    }
}
BENCHMARK(BM_QueryLongTable)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
