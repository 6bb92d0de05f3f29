#pragma once
// A process and its descendants as /proc shows them: their processor time and their memory. The benchmarks weigh
// whole process trees (the station with its browser-engine and player helpers, mpv with its own), the same way for
// both sides of a comparison.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <unistd.h>
#include <vector>

namespace station::bench {

struct ProcStat {
    qint64 parent = 0;
    double cpuSeconds = 0;   // user and system
};

// One look at every process: "pid (name) state ppid ...", fields counted after the name's closing bracket, since
// the name may hold blanks.
inline QHash<qint64, ProcStat> readProcs()
{
    QHash<qint64, ProcStat> procs;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = f.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13) continue;
        procs[pid] = {fields[1].toLongLong(), (fields[11].toDouble() + fields[12].toDouble()) / tick};
    }
    return procs;
}

// The process and its living descendants, parents first.
inline std::vector<qint64> treePids(qint64 root, const QHash<qint64, ProcStat>& procs = readProcs())
{
    std::vector<qint64> out{root};
    for (size_t i = 0; i < out.size(); ++i)
        for (auto it = procs.cbegin(); it != procs.cend(); ++it)
            if (it.value().parent == out[i] && it.key() != out[i]) out.push_back(it.key());
    return out;
}

inline double cpuSeconds(const std::vector<qint64>& pids, const QHash<qint64, ProcStat>& procs = readProcs())
{
    double total = 0;
    for (qint64 pid : pids) total += procs.value(pid).cpuSeconds;
    return total;
}

// Seconds of processor time of a process and of all its living descendants.
inline double treeCpuSeconds(qint64 root)
{
    const auto procs = readProcs();
    return cpuSeconds(treePids(root, procs), procs);
}

// The sum of one field ("Pss:" of smaps_rollup, "VmRSS:" of status) over the processes, in MiB.
inline double sumMiB(const std::vector<qint64>& pids, const char* file, const QByteArray& field)
{
    double kib = 0;
    for (qint64 pid : pids) {
        QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(field)) kib += line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
    }
    return kib / 1024;
}

// Proportional set size, shared pages counted once across the processes.
inline double pssMiB(const std::vector<qint64>& pids) { return sumMiB(pids, "smaps_rollup", "Pss:"); }
inline double rssMiB(const std::vector<qint64>& pids) { return sumMiB(pids, "status", "VmRSS:"); }

} // namespace station::bench
