// The test harness itself: every test program is one CTest entry carrying its environment, label and timeout; test
// listings are the same from run to run; a missing display or tool skips here and fails under CI=true; a crashing
// benchmark fails the run.
#include "convert/qt_print.h"
#include "support/missing.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kSourceDir = QStringLiteral(STATION_TREE_SOURCE);
const QString kBuildDir = QStringLiteral(STATION_TREE_BUILD);
const char* const kChildFlag = "STATION_HARNESS_CHILD";

struct Outcome {
    int exitCode = -1;   // -1: crashed or did not finish
    QString output;      // standard output and errors together
};

// Runs a program to its end. `env` changes this process's environment for it: "VAR=value" sets, "VAR" removes.
Outcome run(const QString& program, const QStringList& args, const QStringList& env = {}, const QString& dir = {})
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& v : env) {
        const qsizetype eq = v.indexOf(QLatin1Char('='));
        if (eq < 0)
            e.remove(v);
        else
            e.insert(v.left(eq), v.mid(eq + 1));
    }
    QProcess p;
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty()) p.setWorkingDirectory(dir);
    p.start(program, args);
    Outcome r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.output = QStringLiteral("did not finish: ") + program;
        return r;
    }
    r.output = QString::fromLocal8Bit(p.readAll());
    if (p.exitStatus() == QProcess::NormalExit) r.exitCode = p.exitCode();
    return r;
}

struct Entry {
    QString program;        // the command's program, a full path
    QStringList args;
    QStringList labels, environment;
    double timeout = 0;
    bool serial = false;
};

// The CTest entries of this build, by name, as CTest itself reads them.
std::map<QString, Entry> entries()
{
    const Outcome r = run(QStringLiteral(STATION_CTEST), {QStringLiteral("--show-only=json-v1")}, {}, kBuildDir);
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    std::map<QString, Entry> all;
    const QJsonArray tests = QJsonDocument::fromJson(r.output.toUtf8()).object().value(u"tests").toArray();
    for (const QJsonValue& t : tests) {
        Entry e;
        const QStringList command = t[u"command"].toVariant().toStringList();
        if (!command.isEmpty()) {
            e.program = command.first();
            e.args = command.mid(1);
        }
        for (const QJsonValue& p : t[u"properties"].toArray()) {
            const QString name = p[u"name"].toString();
            const QJsonValue value = p[u"value"];
            if (name == u"LABELS") e.labels = value.toVariant().toStringList();
            if (name == u"ENVIRONMENT") e.environment = value.toVariant().toStringList();
            if (name == u"TIMEOUT") e.timeout = value.toDouble();
            if (name == u"RUN_SERIAL") e.serial = value.toBool();
        }
        all[t[u"name"].toString()] = e;
    }
    return all;
}

// The programs the test folders make: test_<folder> for the offscreen tests, test_<folder>_x11 for the X11 ones.
QStringList programsOfTheFolders()
{
    QStringList programs;
    const QDir tests(kSourceDir + QStringLiteral("/tests"));
    for (const QString& folder : tests.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir d(tests.filePath(folder));
        if (!d.exists(QStringLiteral("tests.cmake"))) continue;
        const QStringList sources = d.entryList({QStringLiteral("*.cpp")}, QDir::Files);
        if (std::any_of(sources.begin(), sources.end(), [](const QString& s) { return !s.endsWith(u"_x11.cpp"); }))
            programs << QStringLiteral("test_") + folder;
        if (std::any_of(sources.begin(), sources.end(), [](const QString& s) { return s.endsWith(u"_x11.cpp"); }))
            programs << QStringLiteral("test_") + folder + QStringLiteral("_x11");
    }
    return programs;
}

} // namespace

TEST(Registration, EveryTestProgramIsOneEntryWithItsEnvironmentLabelAndTimeout)
{
    struct Kind {
        const char* suffix;
        const char* label;
        QStringList environment;   // besides the source and build folders
        bool serial;
    };
    const Kind kinds[] = {
        {"_x11", "x11", {QStringLiteral("QT_QPA_PLATFORM=xcb")}, true},
        {"_asan",
         "asan",
         {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("ASAN_OPTIONS=detect_leaks=0")},
         false},
        {"", "offscreen", {QStringLiteral("QT_QPA_PLATFORM=offscreen")}, false},
    };
    const auto all = entries();
    ASSERT_FALSE(all.empty());
    for (const auto& [name, e] : all) {
        SCOPED_TRACE(name.toStdString());
        // The whole program, every test of it.
        if (!name.startsWith(u"test_") || QFileInfo(e.program).fileName() != name || !e.args.isEmpty()) {
            ADD_FAILURE() << "not one whole test program: "
                          << (QStringList{e.program} + e.args).join(u' ').toStdString();
            continue;
        }
        const Kind& k = *std::find_if(std::begin(kinds), std::end(kinds),
                                      [&](const Kind& k) { return name.endsWith(QLatin1String(k.suffix)); });
        for (const Kind& other : kinds)
            EXPECT_EQ(e.labels.contains(QLatin1String(other.label)), &other == &k) << other.label;
        EXPECT_EQ(e.serial, k.serial);
        EXPECT_GT(e.timeout, 0);
        const QStringList wanted = k.environment + QStringList{QStringLiteral("STATION_SOURCE_DIR=") + kSourceDir,
                                                               QStringLiteral("STATION_BUILD_DIR=") + kBuildDir};
        for (const QString& v : wanted) EXPECT_TRUE(e.environment.contains(v)) << v.toStdString();
    }
    for (const QString& program : programsOfTheFolders()) EXPECT_EQ(all.count(program), 1u) << program.toStdString();
}

// Every program lists its tests (a listing needs no display), and lists them by the same names every time: names
// that carried a parameter's bytes changed with every run.
TEST(Registration, EveryProgramListsItsTestsByTheSameNamesEveryTime)
{
    const auto all = entries();
    ASSERT_FALSE(all.empty());
    for (const auto& [name, e] : all) {
        SCOPED_TRACE(name.toStdString());
        const QStringList list{QStringLiteral("--gtest_list_tests")};
        const QStringList noDisplay{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")};
        const Outcome first = run(e.program, list, noDisplay);
        const Outcome second = run(e.program, list, noDisplay);
        ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
        EXPECT_TRUE(first.output.contains(QLatin1String("\n  "))) << "no tests listed:\n" << first.output.toStdString();
        EXPECT_EQ(first.output, second.output);
        EXPECT_FALSE(first.output.contains(QLatin1String("-byte object"))) << first.output.toStdString();
    }
}

// An X11 test program without a display: its tests are skipped and say why, or all fail under CI=true.
TEST(MissingDisplay, X11TestsSkipOrFailUnderCi)
{
    const QDir programs(kBuildDir + QStringLiteral("/tests"));
    const QStringList x11 = programs.entryList({QStringLiteral("test_*_x11")}, QDir::Files | QDir::Executable);
    ASSERT_FALSE(x11.isEmpty()) << "no X11 test program";
    const QString program = programs.filePath(x11.first());
    const QStringList noDisplay{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"),
                                QStringLiteral("QT_QPA_PLATFORM=xcb")};

    const Outcome here = run(program, {}, noDisplay + QStringList{QStringLiteral("CI")});
    EXPECT_EQ(here.exitCode, 0) << here.output.toStdString();
    EXPECT_TRUE(here.output.contains(QLatin1String("skipped, missing: an X display (DISPLAY is not set)")))
        << here.output.toStdString();

    const Outcome ci = run(program, {}, noDisplay + QStringList{QStringLiteral("CI=true")});
    EXPECT_NE(ci.exitCode, 0) << ci.output.toStdString();
    EXPECT_TRUE(ci.output.contains(QLatin1String("missing under CI=true: an X display (DISPLAY is not set)")))
        << ci.output.toStdString();
}

// Tests skip only through the one helper, which fails under CI=true: a plain skip would hide a missing package.
TEST(MissingTool, NoTestSkipsAnyOtherWay)
{
    const QStringList sources{QStringLiteral("*.cpp"), QStringLiteral("*.h")};
    QDirIterator it(kSourceDir + QStringLiteral("/tests"), sources, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The helper itself and this file name them.
        if (path.endsWith(u"/support/missing.h") || path.endsWith(u"/harness/harness_test.cpp")) continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains("GTEST_SKIP")) << path.toStdString() << ": skip with STATION_MISSING";
        EXPECT_FALSE(text.contains("GTEST_FLAG(filter)")) << path.toStdString() << ": skip with STATION_MISSING";
    }
}

// A test that needs a tool no machine has, run again as a child of itself: skipped, or failed under CI=true.
TEST(MissingTool, SkippedHereFailedUnderCi)
{
    if (qEnvironmentVariableIsSet(kChildFlag)) {
        STATION_NEEDS_TOOL("station-no-such-tool");
        ADD_FAILURE() << "the test went on without its tool";
        return;
    }
    struct {
        const char* ci;   // nullptr: not set
        bool fails;
    } cases[] = {{nullptr, false}, {"", false}, {"false", false}, {"true", true}, {"TRUE", true}, {"1", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ci ? c.ci : "CI not set");
        const QStringList env{QString::fromLatin1(kChildFlag) + QStringLiteral("=1"),
                              c.ci ? QStringLiteral("CI=") + QLatin1String(c.ci) : QStringLiteral("CI")};
        const Outcome r = run(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=MissingTool.SkippedHereFailedUnderCi")}, env);
        EXPECT_FALSE(r.output.contains(QLatin1String("went on"))) << r.output.toStdString();
        if (c.fails) {
            EXPECT_EQ(r.exitCode, 1) << r.output.toStdString();
            EXPECT_TRUE(
                r.output.contains(QLatin1String("missing under CI=true: station-no-such-tool is not installed")))
                << r.output.toStdString();
        } else {
            EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(QLatin1String("skipped, missing: station-no-such-tool is not installed")))
                << r.output.toStdString();
            EXPECT_TRUE(r.output.contains(QLatin1String("[  SKIPPED ] 1 test"))) << r.output.toStdString();
        }
    }
}

// scripts/bench over a build folder of stand-in benchmarks: the figures pass through its filter, and a benchmark
// that crashes or ends with an error fails the run, naming it.
TEST(Benchmarks, ACrashingBenchmarkFailsTheRun)
{
    struct {
        const char* ending;
        bool fails;
    } cases[] = {{"exit 0", false}, {"exit 3", true}, {"kill -SEGV $$", true}, {"kill -ABRT $$", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        QTemporaryDir build;
        ASSERT_TRUE(QDir(build.path()).mkpath(QStringLiteral("bench")));
        auto write = [&](const char* name, const QByteArray& body) {
            QFile f(build.filePath(QStringLiteral("bench/") + QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho 'Run on (2 X 3000 MHz CPU s)'\necho '----------'\n" + body + "\n");
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        };
        write("bench_a", "echo 'BM_First  10 ns  10 ns  1000'\n" + QByteArray(c.ending));
        write("bench_b", "echo 'BM_Second  20 ns  20 ns  1000'");
        const Outcome r = run(QStringLiteral("bash"), {kSourceDir + QStringLiteral("/scripts/bench"), build.path()});
        EXPECT_EQ(r.exitCode != 0, c.fails) << r.exitCode << "\n" << r.output.toStdString();
        EXPECT_EQ(r.output.contains(QLatin1String("crashed: bench_a")), c.fails) << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(QLatin1String("bench_b crashed"))) << r.output.toStdString();
        // Both programs ran and their figures show; the machine description does not.
        EXPECT_TRUE(r.output.contains(QLatin1String("BM_First"))) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QLatin1String("BM_Second"))) << r.output.toStdString();
        EXPECT_FALSE(r.output.contains(QLatin1String("Run on"))) << r.output.toStdString();
    }
}
