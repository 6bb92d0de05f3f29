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
        measure_sides 2 1 A "$a $x" B "$b" >/dev/null
        echo "cpu $A_cpu $B_cpu"
        pkill -KILL -P $a; kill -KILL $a $x $b)sh"),
                     &out));
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << out.data();
    EXPECT_EQ(lines[0].toStdString(), "tree 3") << "the roots and the busy child";
    const QList<QByteArray> cpu = lines[1].split(' ');
    ASSERT_EQ(cpu.size(), 3) << out.data();
    EXPECT_GT(cpu[1].toDouble(), 30) << "the busy child's time was not counted for its side";
    EXPECT_LT(cpu[2].toDouble(), 5) << "the other side was given time it did not spend";
}

} // namespace
