// The sanitized starts' own workings (bench/sanitized_starts.sh, run by scripts/test): a start fails when the program
// reports a fault or ends by itself, a clean start passes, and a program built without the sanitizer is refused
// rather than passed. Stand-in programs take the station's place, each built here in a build folder of its own.
#include "support/missing.h"
#include "whole_station.h"
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace station::testing::whole;

namespace {

// Stays on the air until ended, or does at once what it was built to do (the script watches a start from its first
// moment: a fault at once fails it as one later would).
const QByteArray kStandIn = R"cpp(
#include <cstdlib>
#include <unistd.h>
int main()
{
#if defined(WRITE_AFTER_FREE)
    int* volatile p = new int[4];
    delete[] p;
    p[1] = 7;
#elif defined(ABORT)
    std::abort();
#endif
    for (;;) pause();
}
)cpp";

// Builds the stand-in as <folder>/Merivon with the compiler's options given.
::testing::AssertionResult buildStandIn(const QString& folder, const QStringList& options)
{
    if (!QDir().mkpath(folder) || !write(folder + "/stand_in.cpp", kStandIn))
        return ::testing::AssertionFailure() << "cannot write the stand-in's source";
    QProcess cc;
    cc.setProcessChannelMode(QProcess::MergedChannels);
    cc.start(QStringLiteral("c++"), options + QStringList{"-o", folder + "/Merivon", folder + "/stand_in.cpp"});
    if (!cc.waitForFinished(120000) || cc.exitCode() != 0)
        return ::testing::AssertionFailure() << "the stand-in did not build: " << cc.readAll().data();
    return ::testing::AssertionSuccess();
}

// A laid demo station without its generated clips and pictures (stand-in files), as the scripts copy it.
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

} // namespace

TEST(SanitizedStarts, AStartFailsOnAReportOrAnEndOfItsOwnAndAPlainProgramIsRefused)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "STATION_SOURCE_DIR names the source tree";
    STATION_NEEDS_TOOL("c++");
    STATION_NEEDS_TOOL("readelf");
    QTemporaryDir dir;
    const QString laid = dir.path() + "/laid";
    ASSERT_TRUE(layWithoutClips(laid));
    const QStringList sanitized{"-fsanitize=address,undefined", "-g", "-O0"};
    struct {
        const char* what;
        QStringList options;
        int status;           // 0: every start clean
        const char* says;     // what the run's output holds
    } cases[] = {
        {"a program that stays on the air", sanitized, 0, "1 of 1 starts clean"},
        {"a program that writes to memory it freed", sanitized + QStringList{"-DWRITE_AFTER_FREE"}, 1,
         "heap-use-after-free"},
        {"a program that aborts", sanitized + QStringList{"-DABORT"}, 1, "ended by itself"},
        {"a program built without the sanitizer", {}, 100, "not built with AddressSanitizer"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString build = QStringLiteral("%1/build%2").arg(dir.path()).arg(++n);
        ASSERT_TRUE(buildStandIn(build, c.options)) << c.what;
        QProcess p;
        p.setWorkingDirectory(sourceDir());
        p.setProcessChannelMode(QProcess::MergedChannels);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("STATION_BUILD_DIR", build);
        env.insert("STATION_LAID", laid);
        env.insert("DISPLAY", ":99");   // the stand-ins open no display; the script asks only that one is named
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {"bench/sanitized_starts.sh", "1", "4"});
        ASSERT_TRUE(p.waitForFinished(120000)) << c.what;
        const QByteArray out = p.readAll();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), c.status) << c.what << ": " << out.data();
        EXPECT_TRUE(out.contains(c.says)) << c.what << ": " << out.data();
    }
}
