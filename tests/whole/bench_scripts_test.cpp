// The scenario scripts' own workings, so that their figures can be trusted: the station they measure is a copy of a
// laid station with the demo's movies and places left as they were, and a side of a comparison is every process
// under its roots, each root (the program, its X server) with its descendants.
#include "support/missing.h"
#include "whole_station.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station::testing::whole;

namespace {

std::string read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

struct ScriptRun {
    bool finished = false;
    int status = -1;
    QByteArray out;   // standard output and error together
};

// Runs a bash script in the source tree with the environment given, up to the time given.
ScriptRun run(const QString& script, const QStringList& env = {}, int ms = 60000)
{
    QProcess p;
    p.setWorkingDirectory(sourceDir());
    p.setProcessChannelMode(QProcess::MergedChannels);
    auto e = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : env) e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral("bash"), {"-c", script});
    ScriptRun r;
    r.finished = p.waitForFinished(ms);
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAll();
    return r;
}

// Runs a bash script in the source tree with the environment given; its output, or a failure.
::testing::AssertionResult bash(const QString& script, QByteArray* out = nullptr, const QStringList& env = {})
{
    QProcess p;
    p.setWorkingDirectory(sourceDir());
    auto e = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : env) e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(e);
    p.start(QStringLiteral("bash"), {"-c", script});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return ::testing::AssertionFailure() << script.toStdString() << " failed: " << p.readAllStandardError().data();
    if (out) *out = p.readAllStandardOutput();
    return ::testing::AssertionSuccess();
}

// A laid demo station without its generated clips and pictures: files stand in for what ffmpeg would make, so
// scripts/lay-station only writes the settings, the places and the movies.
::testing::AssertionResult layWithoutClips(const QString& st)
{
    for (const char* f :
         {"Programmes/Morning News.mp4", "Programmes/Weather.mp4", "Programmes/Music Hour.mp4",
          "Programmes/Sports Desk.mp4", "Ads/Demo Coffee/adinfo.ini", "Ads/Demo Travel/adinfo.ini",
          "VideoAd/Sunrise Juice/Sunrise Juice.mp4", "VideoAd/Sunrise Juice/adinfo.ini",
          "VideoAd/City Motors/City Motors.mp4", "VideoAd/City Motors/adinfo.ini", "Media/Logo/Demo/Merivon TV.jpg"})
        if (!write(st + "/" + f, "stand-in")) return ::testing::AssertionFailure() << "cannot write " << f;
    return layStation(st);
}

TEST(BenchScripts, TheWholeStationIsACopyWithTheDemosMoviesAndPlacesAndOnlyItsSwitchesChanged)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    QTemporaryDir dir;
    const QString laid = dir.path() + "/laid", copy = dir.path() + "/copy";
    ASSERT_TRUE(layWithoutClips(laid));
    const std::string settings = read(laid + "/Settings.ini"), windows = read(laid + "/Window.ini");
    ASSERT_FALSE(windows.empty()) << "the demo laid no places";
    ASSERT_TRUE(bash(QStringLiteral("bash bench/whole_station.sh '%1' '%2' '%3'").arg(buildDir(), copy, laid), nullptr,
                     {"STATION_FEATURES=Clock FlashAd"}));

    EXPECT_EQ(read(laid + "/Settings.ini"), settings) << "the laid station was changed";
    EXPECT_EQ(read(copy + "/Window.ini"), windows) << "the places of the demo's windows were overwritten";
    const QString ini = copy + "/Settings.ini";
    // The overlays keep the demo's content: movies where the demo has movies.
    for (const char* key : {"Clock/Path", "Stiker/Path"}) {
        EXPECT_TRUE(value(ini, key).endsWith(".swf")) << key << " " << value(ini, key).toStdString();
        EXPECT_EQ(value(ini, key).toStdString(), value(laid + "/Settings.ini", key).replace(laid, copy).toStdString())
            << key;
    }
    struct {
        const char* section;
        const char* show;
    } switches[] = {{"Clock", "True"},   {"FlashAd", "True"},      {"Logo", "False"},       {"Stiker", "False"},
                    {"VideoAd", "False"}, {"BreakingNews", "False"}, {"AdSettings", "False"}, {"WebFeed", "False"},
                    {"LeftSideAd", "False"}};
    for (const auto& s : switches)
        EXPECT_EQ(value(ini, QStringLiteral("%1/Show").arg(QLatin1String(s.section))).toStdString(), s.show)
            << s.section;
    // The copy's files name the copy's own files, never the laid station's.
    QByteArray named;
    EXPECT_TRUE(bash(QStringLiteral("grep -rlF '%1/' '%2' || true").arg(laid, copy), &named));
    EXPECT_EQ(named.toStdString(), "") << "files of the copy that name the laid station";
    EXPECT_EQ(value(ini, "FlashAd/LastPath").toStdString(), (copy + "/Media/FlashAd/Demo").toStdString());
    // A break every minute, one ad in it.
    EXPECT_EQ(value(ini, "VideoAd/AdTime").toStdString(), "1");
    EXPECT_EQ(value(ini, "VideoAd/AdPlay").toStdString(), "1");
}

TEST(BenchScripts, ASideIsEveryProcessUnderEachOfItsRoots)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    // Side A: a root that waits on a busy child, and a second root (as its X server) that sleeps; side B: a sleeper.
    QByteArray out;
    ASSERT_TRUE(bash(QStringLiteral(R"sh(
        . bench/sides.sh
        sh -c 'sh -c "while :; do :; done" & wait' & a=$!
        sleep 30 & x=$!
        sleep 30 & b=$!
        sleep 0.3
        echo "tree $(tree $a $x | wc -w)"
        c=$(pgrep -P $a) t0=$(date +%s.%N); c0=$(ticks_by_pid "$c")
        measure_sides 2 1 A "$a $x" B "$b" >/dev/null
        c1=$(ticks_by_pid "$c") t1=$(date +%s.%N)
        echo "cpu $A_cpu $B_cpu"
        # What the busy child spent meanwhile, by itself: on a busy machine it may get far less than a core.
        echo "child $(share_of_core "$(ticks_since "$c0" "$c1")" "$(awk -v a="$t1" -v b="$t0" 'BEGIN { print a - b }')")"
        pkill -KILL -P $a; kill -KILL $a $x $b)sh"),
                     &out));
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << out.data();
    EXPECT_EQ(lines[0].toStdString(), "tree 3") << "the roots and the busy child";
    const QList<QByteArray> cpu = lines[1].split(' ');
    ASSERT_EQ(cpu.size(), 3) << out.data();
    const double child = lines[2].split(' ').value(1).toDouble();
    ASSERT_GT(child, 1) << out.data();
    EXPECT_GT(cpu[1].toDouble(), child / 2) << "the busy child's time was not counted for its side: " << out.data();
    EXPECT_LT(cpu[2].toDouble(), 5) << "the other side was given time it did not spend";
}

// A comparison with a side that did not run is no comparison: the sampling says so, with the side's name, whichever
// side it is and however it failed, and only then.
TEST(BenchScripts, ASideThatFailsFailsTheComparisonWithItsReason)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    const char* busy = "sh -c 'while :; do :; done' & ";
    struct {
        const char* what;
        QString sideA, sideB;   // a command that leaves its process's pid in $!
        const char* reason;     // empty: the comparison stands
    } cases[] = {
        {"both sides run", busy, busy, ""},
        {"the yardstick ends at once", busy, "sh -c 'exit 1' & ", "yardstick ended on its own"},
        {"the program ends during the window", "sh -c 'timeout 1 sh -c \"while :; do :; done\"' & ", busy,
         "program ended on its own"},
        {"the yardstick runs but does nothing", busy, "sleep 30 & ", "spent no processor time"},
    };
    for (const auto& c : cases) {
        const ScriptRun r = run(QStringLiteral(R"sh(
            . bench/sides.sh
            %1 a=$!
            %2 b=$!
            measure_sides 3 1 program "$a" yardstick "$b" >/dev/null
            echo "status $? reason $SIDES_FAILED"
            { kill -KILL $a $b; wait; } 2>/dev/null)sh")
                              .arg(c.sideA, c.sideB));
        ASSERT_TRUE(r.finished) << c.what;
        const std::string out = r.out.trimmed().split('\n').value(0).trimmed().toStdString();
        if (*c.reason) {
            EXPECT_NE(out.find("status 1"), std::string::npos) << c.what << ": " << out;
            EXPECT_NE(out.find(c.reason), std::string::npos) << c.what << ": " << out;
        } else {
            EXPECT_EQ(out, "status 0 reason") << c.what;
        }
    }
}

// The memory of a side is what it held over the window, not at its last moment: a side that grows is given the mean
// of its samples.
TEST(BenchScripts, MemoryIsTheMeanOverTheWindow)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    // Side A takes 40 MB more of its own memory every second; side B stays as it is. (A busy machine may take a second
    // or more for a sample: two are enough to tell the mean from the last.)
    const ScriptRun r = run(QStringLiteral(R"sh(
        . bench/sides.sh
        perl -e 'my @a; while (1) { push @a, "m" x 40_000_000; select(undef, undef, undef, 1) }' & a=$!
        sh -c 'while :; do :; done' & b=$!
        measure_sides 4 1 growing "$a" steady "$b" >/dev/null
        echo "anon $A_anon"
        printf '%s' "$A_curve" | awk '{ printf "sample %.1f\n", $3 / 1024 }'
        { kill -KILL $a $b; wait; } 2>/dev/null)sh"));
    ASSERT_TRUE(r.finished);
    double anon = -1;
    std::vector<double> samples;
    for (const QByteArray& line : r.out.trimmed().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 2) continue;
        if (f[0] == "anon") anon = f[1].toDouble();
        if (f[0] == "sample") samples.push_back(f[1].toDouble());
    }
    ASSERT_GE(samples.size(), 2u) << r.out.data();
    ASSERT_GT(samples.back() - samples.front(), 60) << "the side did not grow: " << r.out.data();
    double sum = 0;
    for (double v : samples) sum += v;
    EXPECT_NEAR(anon, sum / samples.size(), 0.2) << r.out.data();
}

// The scenario's whole chain: a yardstick that cannot start (as the browser engine does as root without the
// station's set-up) fails the movie page with the reason it gave, and the feature-cost table with it, loudly.
TEST(BenchScripts, AYardstickThatDoesNotStartFailsTheFeatureCostsWithItsReason)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    STATION_NEEDS_TOOL("Xvfb");
    STATION_NEEDS_TOOL("import");
    QTemporaryDir dir;
    const QString laid = dir.path() + "/laid", view = dir.path() + "/minimal-movie-view";
    ASSERT_TRUE(layWithoutClips(laid));
    ASSERT_TRUE(write(view, "#!/bin/sh\necho 'Running as root without --no-sandbox is not supported.' >&2\nexit 1\n"));
    QFile::setPermissions(view, QFile::permissions(view) | QFileDevice::ExeOwner);
    const ScriptRun r = run(QStringLiteral("bash bench/feature_costs.sh 2 'movie page'"),
                      {"STATION_LAID=" + laid, "STATION_BUILD_DIR=" + buildDir(), "STATION_MINIMAL_VIEW=" + view,
                       "STATION_WARMUP=1"},
                      120000);
    ASSERT_TRUE(r.finished) << r.out.data();
    const std::string out = r.out.toStdString();
    EXPECT_NE(r.status, 0) << out;
    EXPECT_NE(out.find("movie page: FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("minimal view did not start"), std::string::npos) << out;
    EXPECT_NE(out.find("Running as root without --no-sandbox is not supported"), std::string::npos) << out;
}

// A build that stands in for the station: its program records the processors it may run on (in the folder
// STATION_PROBE names, under its station folder's name) and then either changes its screen's colour again and again
// or says it cannot start and ends.
::testing::AssertionResult fakeBuild(const QString& dir, bool starts)
{
    // (It counts a while between colours: the time of the short-lived xsetroot is gone with it.)
    const QByteArray body = starts ? "while :; do xsetroot -solid red; n=0; while [ $n -lt 3000 ]; do n=$((n + 1)); "
                                     "done; xsetroot -solid blue; sleep 0.1; done\n"
                                   : "echo 'cannot open the display' >&2\nexit 1\n";
    const QString program = dir + "/Merivon";
    const QByteArray probe =
        "grep '^Cpus_allowed_list:' /proc/self/status | cut -f2 >\"$STATION_PROBE/$(basename \"$PWD\")\"\n";
    if (!write(program, "#!/bin/sh\n" + probe + body))
        return ::testing::AssertionFailure() << "cannot write " << program.toStdString();
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return ::testing::AssertionSuccess();
}

// Before and after in one run: the build and the base build run the same station at the same time, each on the
// processors given, and each run prints both builds' figures side by side.
TEST(BenchScripts, TheFeatureCostsPutTheBuildBesideABaseBuildEachOnItsOwnProcessors)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    STATION_NEEDS_TOOL("Xvfb");
    STATION_NEEDS_TOOL("import");
    STATION_NEEDS_TOOL("xsetroot");
    STATION_NEEDS_TOOL("taskset");
    QTemporaryDir dir;
    const QString laid = dir.path() + "/laid", probe = dir.path() + "/probe";
    ASSERT_TRUE(layWithoutClips(laid));
    ASSERT_TRUE(QDir().mkpath(probe));
    ASSERT_TRUE(fakeBuild(dir.path() + "/new", true));
    ASSERT_TRUE(fakeBuild(dir.path() + "/old", true));
    const ScriptRun r = run(QStringLiteral("bash bench/feature_costs.sh 2 'programmes alone'"),
                            {"STATION_LAID=" + laid, "STATION_BUILD_DIR=" + dir.path() + "/new",
                             "STATION_BASE_BUILD_DIR=" + dir.path() + "/old", "STATION_CORES=0",
                             "STATION_BASE_CORES=1", "STATION_WARMUP=1", "STATION_PROBE=" + probe},
                            120000);
    ASSERT_TRUE(r.finished) << r.out.data();
    const std::string out = r.out.toStdString();
    EXPECT_EQ(r.status, 0) << out;
    EXPECT_NE(out.find("processors: the build 0, the base 1"), std::string::npos) << out;
    // One line for the run: the base's and the build's processor share and memory, each with its change and ratio.
    QList<QByteArray> row;
    for (const QByteArray& line : r.out.split('\n'))
        if (line.startsWith("programmes alone")) row = line.simplified().split(' ');
    ASSERT_EQ(row.size(), 12) << out;
    for (int i : {3, 4, 8, 9}) EXPECT_GT(row[i].toDouble(), 0) << "column " << i << ": " << out;
    EXPECT_EQ(read(probe + "/this").substr(0, 1), "0") << "the build's station ran on other processors";
    EXPECT_EQ(read(probe + "/base").substr(0, 1), "1") << "the base build's station ran on other processors";
}

// A base build whose station does not start is no comparison: the run fails with the reason the program gave.
TEST(BenchScripts, ABaseBuildThatDoesNotStartFailsTheFeatureCostsWithItsReason)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    STATION_NEEDS_TOOL("Xvfb");
    STATION_NEEDS_TOOL("import");
    STATION_NEEDS_TOOL("xsetroot");
    STATION_NEEDS_TOOL("taskset");
    QTemporaryDir dir;
    const QString laid = dir.path() + "/laid", probe = dir.path() + "/probe";
    ASSERT_TRUE(layWithoutClips(laid));
    ASSERT_TRUE(QDir().mkpath(probe));
    ASSERT_TRUE(fakeBuild(dir.path() + "/new", true));
    ASSERT_TRUE(fakeBuild(dir.path() + "/old", false));
    const ScriptRun r = run(QStringLiteral("bash bench/feature_costs.sh 2 'programmes alone'"),
                            {"STATION_LAID=" + laid, "STATION_BUILD_DIR=" + dir.path() + "/new",
                             "STATION_BASE_BUILD_DIR=" + dir.path() + "/old", "STATION_CORES=0",
                             "STATION_BASE_CORES=1", "STATION_WARMUP=1", "STATION_PROBE=" + probe},
                            120000);
    ASSERT_TRUE(r.finished) << r.out.data();
    const std::string out = r.out.toStdString();
    EXPECT_NE(r.status, 0) << out;
    EXPECT_NE(out.find("programmes alone: FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("base build's station"), std::string::npos) << out;
    EXPECT_NE(out.find("cannot open the display"), std::string::npos) << out;
}

} // namespace
