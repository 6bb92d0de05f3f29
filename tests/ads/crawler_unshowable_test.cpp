// Crawler ads that cannot be shown properly: names in adinfo.ini that reach outside the ad's folder, a picture that
// cannot be read, a speed that is no positive number. Such an ad is passed over and named once; the rotation never
// rewrites Settings.ini more than once a second, however short the passes.
#include "crawler_fixture.h"
#include "core/convert/value_notes.h"
#include <QDir>
#include <QFile>
#include <array>
#include <sys/stat.h>

namespace station::testing {
namespace {

// What a call wrote on standard error.
template <class F> QString stderrOf(F&& f)
{
    ::testing::internal::CaptureStderr();
    f();
    return QString::fromStdString(::testing::internal::GetCapturedStderr());
}

// The moments (fake micros) at which a file was rewritten, sampled after every logical tick. Every write replaces
// the file, so its inode or change time differs from the sample before.
class Rewrites {
public:
    explicit Rewrites(QString path) : path_(std::move(path)) { changed(); }
    void sample(qint64 now)
    {
        if (changed()) at << now;
    }
    QList<qint64> at;

private:
    bool changed()
    {
        struct stat st {};
        std::array<long long, 4> key{-1, 0, 0, 0};
        if (::stat(QFile::encodeName(path_).constData(), &st) == 0)
            key = {(long long)st.st_ino, (long long)st.st_ctim.tv_sec, st.st_ctim.tv_nsec, (long long)st.st_size};
        const bool c = key != last_;
        last_ = key;
        return c;
    }
    QString path_;
    std::array<long long, 4> last_{};
};

class Unshowable : public CrawlerTest {
protected:
    void forgetNotesAndValues()
    {
        convert::forgetNotes();
        resetCrawlerValues();
    }
    // An ad made by the fixture, then its adinfo.ini rewritten with these values (nullptr: the key is left out).
    void makeAdWith(const char* name, const char* speed, const char* header = "header.swf", const char* left = "left.",
                    const char* right = "right.")
    {
        makeAd({name, "1"});
        QByteArray info = "[Info]\r\nActive=1\r\n";
        for (auto [key, v] : {std::pair{"Header", header}, {"Left", left}, {"Right", right}})
            if (v) info += QByteArray(key) + '=' + v + "\r\n";
        info += "[Settings]\r\nHeaderHeight=300\r\nSideWidth=600\r\nAdTop=0\r\n";
        if (speed) info += QByteArray("Speed=") + speed + "\r\n";
        pf.writeFile(QStringLiteral("Ads/%1/adinfo.ini").arg(QString::fromLatin1(name)), info);
    }
    QString adFolder(const char* name) { return pf.path(QStringLiteral("Ads/") + QString::fromLatin1(name)); }
    // Runs the strip for the given seconds tick by tick, sampling Settings.ini's rewrites.
    Rewrites runStrip(int seconds)
    {
        output().Timer1->setEnabled(true);
        Rewrites w(pf.path(QStringLiteral("Settings.ini")));
        const qint64 ticks = seconds * 1000000LL / kLogicalTickMicros;
        for (qint64 i = 0; i < ticks; ++i) {
            pf.fakeClock.advance(std::chrono::microseconds(kLogicalTickMicros));
            w.sample(pf.fakeClock.elapsedMicros());
        }
        return w;
    }
};

// Header, Left and Right name files of the ad's own folder, as the ad folders' own names are one file name: a name
// that leads anywhere else (another advertiser's folder, an absolute path) is refused and named once. Without its
// header the ad is passed over; a refused end panel is left out, as a missing one is.
TEST_F(Unshowable, NamesOutsideTheAdsFolderAreRefused)
{
    struct {
        const char* key;
        const char* value;   // "@" stands for the other ad's folder as an absolute path
        bool shown;
    } cases[] = {
        {"Header", "../other/header.swf", false}, {"Header", "@/header.swf", false},
        {"Header", "..", false},                  {"Header", "sub/header.swf", false},
        {"Header", "", false},                    {"Header", "a\\header.swf", false},
        {"Left", "../other/left.swf", true},      {"Left", "@/left.swf", true},
        {"Right", "../../Media/x.swf", true},     {"Right", "@/right.swf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        forgetNotesAndValues();
        makeAdWith("other", "30", "header.swf", "left.swf", "right.swf");
        for (const char* f : {"header.swf", "left.swf", "right.swf"})
            pf.writeFile(QStringLiteral("Ads/other/") + QString::fromLatin1(f), "FWS");
        const QByteArray value = QByteArray(c.value).replace("@", QFile::encodeName(adFolder("other")));
        const QByteArray key(c.key);
        makeAdWith("ad", "30", key == "Header" ? value.constData() : "header.swf",
                   key == "Left" ? value.constData() : "left.swf", key == "Right" ? value.constData() : "right.swf");
        for (const char* f : {"left.swf", "right.swf"})
            pf.writeFile(QStringLiteral("Ads/ad/") + QString::fromLatin1(f), "FWS");

        bool loaded = false;
        const QString err = stderrOf([&] {
            crawler::CrawlerRotation& r = dialog().rotation();   // the start loads the first ad too
            for (int i = 0; i < 3; ++i) loaded = r.LoadAda(QStringLiteral("ad"));
        });
        EXPECT_EQ(loaded, c.shown);
        for (const QString* p : {&CrawlHeaderPath, &CrawlScorlPath, &CrawlLeftPath, &CrawlRightPath})
            EXPECT_TRUE(p->isEmpty() || p->startsWith(adFolder("ad") + QLatin1Char('/'))) << p->toStdString();
        if (c.shown) {
            EXPECT_EQ(CrawlHeaderPath, adFolder("ad") + QStringLiteral("/header.swf"));
        }
        const QString note = QStringLiteral("Ads/ad/adinfo.ini [Info] %1 is").arg(QString::fromLatin1(c.key));
        EXPECT_EQ(err.count(note), 1) << err.toStdString();
        Forms::unloadAll();
        QDir(pf.path(QStringLiteral("Ads"))).removeRecursively();
    }
}

// Two ads that cannot be shown beside one that can: the strip only ever shows the good one, each bad ad is named
// once, and Settings.ini is rewritten at most once a second.
TEST_F(Unshowable, AdsThatCannotBeShownArePassedOver)
{
    enum Fault { SpeedText, SpeedNegative, SpeedZero, SpeedMissing, PictureMissing, PictureGarbage, PictureFolder };
    struct { const char* what; Fault fault; } cases[] = {
        {"Speed=fast", SpeedText},           {"Speed=-30", SpeedNegative},
        {"Speed=0", SpeedZero},              {"no Speed", SpeedMissing},
        {"no scorl.jpg", PictureMissing},    {"scorl.jpg not a picture", PictureGarbage},
        {"scorl.jpg a folder", PictureFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        forgetNotesAndValues();
        for (const char* name : {"bad1", "bad2"}) {
            const char* speed = c.fault == SpeedText       ? "fast"
                              : c.fault == SpeedNegative ? "-30"
                              : c.fault == SpeedZero     ? "0"
                              : c.fault == SpeedMissing  ? nullptr
                                                         : "30";
            makeAdWith(name, speed);
            const QString pic = adFolder(name) + QStringLiteral("/scorl.jpg");
            if (c.fault >= PictureMissing) QFile::remove(pic);
            if (c.fault == PictureGarbage)
                pf.writeFile(QStringLiteral("Ads/%1/scorl.jpg").arg(QString::fromLatin1(name)), "not a picture");
            if (c.fault == PictureFolder) QDir().mkpath(pic);
        }
        makeAdWith("good", "30");
        Rewrites writes(QString{});
        const QString err = stderrOf([&] {
            dialog();
            writes = runStrip(10);
        });
        const QStringList shown = this->shown();
        EXPECT_GE(shown.size(), 10);
        EXPECT_EQ(shown.count(QStringLiteral("good")), shown.size()) << shown.join(' ').toStdString();
        for (const char* name : {"bad1", "bad2"})
            EXPECT_EQ(err.count(QStringLiteral("Ads/%1/").arg(QString::fromLatin1(name))), 1) << err.toStdString();
        for (qsizetype i = 1; i < writes.at.size(); ++i) EXPECT_GE(writes.at[i] - writes.at[i - 1], 1000000) << i;
        Forms::unloadAll();
        QDir(pf.path(QStringLiteral("Ads"))).removeRecursively();
    }
}

// A picture is checked again once its file changed: one spoiled while the station runs is passed over from then on,
// and shown again once it is mended.
TEST_F(Unshowable, APictureSpoiledWhileRunningIsPassedOver)
{
    makeAdWith("A", "30");
    makeAdWith("B", "30");
    crawler::CrawlerRotation& r = dialog().rotation();
    EXPECT_TRUE(r.LoadAda(QStringLiteral("A")));
    const QString pic = adFolder("A") + QStringLiteral("/scorl.jpg");
    QFile good(pic);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    good.close();
    pf.writeFile(QStringLiteral("Ads/A/scorl.jpg"), "spoiled");
    EXPECT_FALSE(stderrOf([&] { EXPECT_FALSE(r.LoadAda(QStringLiteral("A"))); }).isEmpty());
    pf.writeFile(QStringLiteral("Ads/A/scorl.jpg"), bytes);
    EXPECT_TRUE(r.LoadAda(QStringLiteral("A")));
}

// Ads whose passes last five ticks each (a huge speed, held to the fastest step, over a 40-pixel picture): the row
// shown changes about 13 times a second, LastAd is written at most once a second and ends on the row last shown.
// (Three ads: with two, every whole second could find the same row again.)
TEST_F(Unshowable, ShortPassesRewriteSettingsAtMostOnceASecond)
{
    for (const char* name : {"A", "B", "C"}) makeAdWith(name, "1e9");
    dialog();
    const Rewrites writes = runStrip(10);
    EXPECT_GT(shown().size(), 100);
    ASSERT_GE(writes.at.size(), 5);
    EXPECT_LE(writes.at.size(), 11);
    for (qsizetype i = 1; i < writes.at.size(); ++i) EXPECT_GE(writes.at[i] - writes.at[i - 1], 1000000) << i;
    output().Timer1->setEnabled(false);
    pf.fakeClock.advanceMs(1000);
    EXPECT_EQ(lastAd(), QString::number(dialog().rotation().CurAd));
}

} // namespace
} // namespace station::testing
