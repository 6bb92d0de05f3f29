// What one connectivity question costs: the control window asks every second for its status bar.
#include "platform/desktop/net_connectivity.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Writes a file below the folder, making its folders.
static bool put(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text);
    return true;
}

static void askLoop(benchmark::State& state, const QTemporaryDir& dir)
{
    NetConnectivity net(dir.filePath("proc"), dir.filePath("sys"));
    quint32 flags = 0;
    QString name;
    if (!net.query(flags, name)) state.SkipWithError("the fixture is not connected");
    for (auto _ : state) {
        benchmark::DoNotOptimize(net.query(flags, name));
    }
}

// A busy router's table: many routes before the default one.
static void BM_QueryLongTable(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray table = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    for (int i = 0; i < state.range(0); ++i)
        table += QStringLiteral("eth0\t%1\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n").arg(i + 1, 8, 16, QLatin1Char('0')).toLatin1();
    table += "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    if (!put(dir.filePath("proc/net/route"), table) || !put(dir.filePath("sys/class/net/eth0/operstate"), "up\n") ||
        !put(dir.filePath("sys/class/net/eth0/flags"), "0x1003\n")) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    askLoop(state, dir);
}
BENCHMARK(BM_QueryLongTable)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A machine reached by IPv6 alone over a mobile modem: no IPv4 default route, so both tables are read, and the
// interface's flags.
static void BM_QueryIpv6Modem(benchmark::State& state)
{
    QTemporaryDir dir;
    QByteArray table;
    for (int i = 0; i < state.range(0); ++i)
        table += "fd00" + QByteArray::number(i, 16).rightJustified(4, '0') +
                 "000000000000000000000000 40 00000000000000000000000000000000 00 "
                 "00000000000000000000000000000000 00000100 00000001 00000000 00000001    wwan0\n";
    table += "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
             "fe800000000000000000000000000001 00000400 00000001 00000000 00450003    wwan0\n";
    const QByteArray v4 = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    if (!put(dir.filePath("proc/net/route"), v4) || !put(dir.filePath("proc/net/ipv6_route"), table) ||
        !put(dir.filePath("sys/class/net/wwan0/operstate"), "unknown\n") ||
        !put(dir.filePath("sys/class/net/wwan0/flags"), "0x1091\n")) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    askLoop(state, dir);
}
BENCHMARK(BM_QueryIpv6Modem)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
