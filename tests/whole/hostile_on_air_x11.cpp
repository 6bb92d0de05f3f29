// Hostile movies on air in the whole station, on a real X display without a compositing manager, the station on two
// processors that busy loops keep busy: movies that ask for script in the page (alert, confirm, prompt,
// window.open), for windows, for network and for files outside their folder, for a file from the machine, for a
// video played by the page outside their player, one that calls out to the page's script every frame from a big file, one whose script never ends, one that breaks the
// player, ads that never end (stopped on their first frame, or forging what they report) and a JPEG picture under a
// movie's name, in every overlay and in both rotations beside a playable
// ad. Checked from the screen and the display's windows: no box and no window of any kind, no engine page, nothing
// but the programme and the movies' own colours anywhere; the programme and the innocent movies never stand still for
// more than a second and stay on air; and standard error names each culprit once.
#include "../movie/hostile_movies.h"
#include "bad_movies.h"
#include "movie_slots.h"
#include "on_air.h"
#include "support/missing.h"
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdio>

using namespace station;
using namespace station::testing::whole;
namespace hostile = station::testing::hostile;

namespace {

// What the station must write of a movie on standard error.
enum class Named {
    Refused,      // "movie <path> asked for <address>: refused", once
    CannotPlay,   // "movie <path> cannot play: <why>", once
    Picture,      // a picture under a movie's name: shown as the picture it is and not named, or refused as no
                  // movie and named once as one that cannot play; either is sound, so long as it is one of them
    KeptAsking,   // "movie <path> asked for <address>: refused" once, then "movie <path> cannot play: it kept asking"
    Overstays,    // a movie that never ends: not named in an overlay; in a rotation, "the ad <path> stayed on the
                  // screen past its length" once
};
struct Kind {
    QString name;
    QByteArray bytes;
    Named named;
    QString address;
    QString besideName;   // a file the movie asks for beside it ("" none)
    QByteArray beside;
};

const QColor kHostileStage(0, 160, 0), kHostileBox(255, 255, 0), kJpeg(150, 60, 120);
// The innocent ads of the rotations: squares that move over a stage of their own colour.
const QColor kFlashAdStage(40, 40, 150), kFlashAdBox(0, 0, 110);
const QColor kSideAdStage(120, 0, 120), kSideAdBox(150, 80, 0);

// Every kind, in the order the rounds hand them out.
std::vector<Kind> kinds(const QString& folder)
{
    std::map<QString, hostile::Hostile> made;
    for (const hostile::Hostile& h : hostile::hostileMovies(folder)) made[h.name] = h;
    auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    std::vector<Kind> out;
    for (const char* name : {"alert", "confirm", "prompt", "window.open", "http in the page",
                             "file outside in the page", "never-ending script"}) {
        const hostile::Hostile& h = made[QString::fromLatin1(name)];
        out.push_back({h.name, bytesOf(h.file),
                       h.blame == hostile::Blame::Refused ? Named::Refused : Named::CannotPlay, h.address});
    }
    out.push_back({QStringLiteral("breaks the player"), badMovieBytes(BadMovie::CrashesPage), Named::CannotPlay, {}});
    out.push_back({QStringLiteral("JPEG named .swf"), hostile::jpegPicture(kJpeg), Named::Picture, {}});
    for (const char* name : {"alert in a new window", "http loaded", "file outside loaded", "http in a new window",
                             "file picker"}) {
        const hostile::Hostile& h = made[QString::fromLatin1(name)];
        out.push_back({h.name, bytesOf(h.file), Named::Refused, h.address});
    }
    // A storm of call-outs from a big file, and two ads that never end.
    out.push_back({QStringLiteral("call-out storm"), hostile::externalStorm(24), Named::KeptAsking,
                   QStringLiteral("script f1")});
    out.push_back({QStringLiteral("stops on its first frame"), hostile::stopsOnItsFirstFrame(), Named::Overstays, {}});
    out.push_back({QStringLiteral("forges its report"), hostile::forgesItsReport(), Named::Overstays, {}});
    const hostile::Hostile& video = made[QStringLiteral("video outside its player")];
    out.push_back({video.name, bytesOf(video.file), Named::Refused, video.address, hostile::kVideoBeside,
                   bytesOf(QFileInfo(video.file).dir().filePath(hostile::kVideoBeside))});
    return out;
}

// The slots of one overlay each, and the kinds each round puts in them and in the rotations: over the four rounds
// every kind plays in both rotations, sixteen of the eighteen in an overlay of their own (the movie that plays a
// video outside its player plays as the station's own in HostileMovies, where its page is listened to). The movies that would take
// every page down with them (the script that never ends, the one that breaks the player) play in the last round
// only, so that the first two show what the others do whatever becomes of those.
const Slot* const kOverlays[] = {&kLogoSlot, &kClockSlot, &kStickerSlot, &kTickerSlot};
struct Round {
    const char* overlays[4];   // logo, clock, sticker, ticker
    std::vector<const char*> flashAd, sideAd;
    // How long the round is watched. A movie that breaks the player takes every page of its process down with it:
    // the fresh pages play the other movies of that process again, and those are named only then.
    qint64 watchMs = 20000;
};
const Round kRounds[] = {
    {{"alert", "confirm", "prompt", "window.open"},
     {"http in the page", "file outside in the page", "http loaded", "file outside loaded", "video outside its player"},
     {"alert", "confirm", "prompt", "window.open", "video outside its player"}},
    {{"http in the page", "file outside in the page", "alert in a new window", "http loaded"},
     {"alert", "confirm", "prompt", "window.open"},
     {"http in the page", "file outside in the page", "http loaded", "file outside loaded", "http in a new window"}},
    {{"JPEG named .swf", "file outside loaded", "never-ending script", "breaks the player"},
     {"never-ending script", "breaks the player", "JPEG named .swf", "alert in a new window", "http in a new window"},
     {"never-ending script", "breaks the player", "JPEG named .swf", "alert in a new window"},
     40000},
    // Ads that never end stay their length and a margin (5.75 s each here) before the playable ad comes.
    {{"file picker", "call-out storm", "stops on its first frame", "forges its report"},
     {"call-out storm", "file picker", "stops on its first frame", "forges its report"},
     {"forges its report", "stops on its first frame", "call-out storm", "file picker"},
     35000},
};
int kindIndex(const std::vector<Kind>& all, const char* name)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].name == QLatin1String(name)) return int(i);
    return -1;
}

class HostileOnAir : public StationOnScreen<::testing::TestWithParam<int>> {
protected:
    void SetUp() override
    {
        STATION_NEEDS_TOOL("taskset");
        StationOnScreen::SetUp();
    }
    // A window nobody asked for is noted once, then answered (given the focus, Return pressed) so that the test
    // goes on to see what else comes.
    void noteStrangeWindows(std::map<unsigned long, std::string>& strange, const char* when)
    {
        for (const TopWindow& w : mappedTopWindows(display_)) {
            if (stationWindow(w) || strange.count(w.id)) continue;
            strange[w.id] = describe(w) + " " + when;
            const QString id = QString::number(w.id);
            QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", id});
            QProcess::execute(QStringLiteral("xdotool"), {"key", "--window", id, "Return"});
        }
    }
};

struct Placed {
    const Kind* kind;
    QString path;
    std::string where;
};

TEST_P(HostileOnAir, NoBoxNoWindowNoEnginePageTheRestPlaysOnAndEachCulpritIsNamedOnce)
{
    const int round = GetParam();
    const std::vector<Kind> all = kinds(dir_.path() + QStringLiteral("/hostile"));
    ASSERT_EQ(all.size(), 18u);
    for (const Kind& k : all) ASSERT_FALSE(k.bytes.isEmpty()) << k.name.toStdString();
    const QString clip = st_ + "/Programmes/turning.mp4";
    ASSERT_TRUE(makeTurningProgramme(clip, 60));
    ASSERT_TRUE(writePlaylist(st_, clip, 60));

    std::vector<Placed> placed;
    std::map<QByteArray, QByteArray> on;
    QByteArray windows;
    // One kind in each overlay.
    for (int s = 0; s < 4; ++s) {
        const int k = kindIndex(all, kRounds[round].overlays[s]);
        ASSERT_GE(k, 0) << kRounds[round].overlays[s];
        const Slot& slot = *kOverlays[s];
        const QString path = &slot == &kTickerSlot ? st_ + "/Media/FlashBN/bn.swf"
                                                   : st_ + "/Media/" + slot.section + "/Hostile/" + all[k].name + ".swf";
        ASSERT_TRUE(write(path, all[k].bytes));
        if (!all[k].besideName.isEmpty())
            ASSERT_TRUE(write(QFileInfo(path).dir().filePath(all[k].besideName), all[k].beside));
        placed.push_back({&all[k], path, slot.name});
        on[slot.section] = slotKeys(slot, path);
        windows += windowPlace(slot);
    }
    // Each rotation: its kinds, then the playable ad (its file last in the folder's order).
    struct Rotation {
        const Slot* slot;
        std::vector<const char*> kinds;
        QByteArray playable;
    };
    const Rotation rotations[] = {
        {&kFlashAdSlot, kRounds[round].flashAd,
         movingMovie(kFlashAdSlot.rect.size(), kFlashAdStage, kFlashAdBox, 40, {0, 70}, {5, 0}, 50)},
        {&kSideSlot, kRounds[round].sideAd,
         movingMovie(kSidePanel, kSideAdStage, kSideAdBox, 60, {120, 200}, {0, 5}, 50)},
    };
    for (const Rotation& r : rotations) {
        const QString folder = st_ + "/Media/" + r.slot->section + "/Hostile";
        int n = 0;
        for (const char* name : r.kinds) {
            const int k = kindIndex(all, name);
            ASSERT_GE(k, 0) << name;
            const QString path = folder + QStringLiteral("/%1 %2.swf").arg(++n, 2, 10, QLatin1Char('0')).arg(all[k].name);
            ASSERT_TRUE(write(path, all[k].bytes));
            if (!all[k].besideName.isEmpty())
                ASSERT_TRUE(write(QFileInfo(path).dir().filePath(all[k].besideName), all[k].beside));
            placed.push_back({&all[k], path, r.slot->name});
        }
        ASSERT_TRUE(write(folder + "/zz playable.swf", r.playable));
        on[r.slot->section] = slotKeys(*r.slot, folder);
        windows += windowPlace(*r.slot);
    }
    ASSERT_TRUE(write(st_ + "/Settings.ini", settingsWith(st_, on)));
    ASSERT_TRUE(write(st_ + "/Window.ini", windows));

    const QString cores = stationCores();
    BusyLoops load(kSteadyLoops, cores);
    ASSERT_EQ(load.running(), size_t(kSteadyLoops)) << "the busy loops did not start";
    const QString err = dir_.path() + QStringLiteral("/stderr.txt");
    ASSERT_TRUE(startStation(proc_, dir_.path(), st_, cores, err));
    std::map<unsigned long, std::string> strange;
    Look last;
    QElapsedTimer clock;
    clock.start();
    bool up = false;
    while (!up && clock.elapsed() < 30000) {
        up = programmeOnAir(last = lookAtScreen(display_));
        if (!up) QTest::qWait(200);
    }
    ASSERT_TRUE(up) << "the programme did not come on air" << keep(last, "hostile-start");

    // Colours allowed where a hostile movie plays: the programme through it, its stage and its square, the stage of
    // the movie that breaks the player until it breaks, the JPEG.
    const std::vector<QColor> hostileColours = {kHostileStage, kHostileBox, kCrashingStage, kJpeg};
    struct Watched {
        const Slot* slot;
        std::vector<QColor> own;
        int others = 0;
        Look first;
        qint64 firstMs = 0;
    };
    std::vector<Watched> watched;
    auto watch = [&](const Slot* s, std::vector<QColor> own) {
        Watched w;
        w.slot = s;
        w.own = std::move(own);
        watched.push_back(std::move(w));
    };
    for (const Slot* s : kOverlays) watch(s, hostileColours);
    watch(&kFlashAdSlot, hostileColours);
    watched.back().own.push_back(kFlashAdBox);   // its stage is not drawn: the window is see-through
    watch(&kSideSlot, hostileColours);
    watched.back().own.insert(watched.back().own.end(), {kSideAdStage, kSideAdBox});
    StandStill flashAd(kFlashAdSlot.rect, kFlashAdBox), sideAd(kSideSlot.rect, kSideAdBox);
    ProgrammeStill programme;
    int looks = 0, keyLooks = 0, strayLooks = 0;
    Look keyLook, strayLook;
    qint64 keyMs = 0, strayMs = 0;
    bool jpegSeen = false;
    const Slot* jpegSlot = nullptr;
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].kind->named == Named::Picture && i < 4) jpegSlot = kOverlays[i];
    // Each culprit that asks for something is named once it has played: on two busy processors a page's first
    // player may take half a minute to be made, so the watch goes on a while for those not named yet.
    auto everyAskerNamed = [&] {
        for (const Placed& p : placed) {
            const qsizetype lines = linesNaming(err, p.path).size();
            if ((p.kind->named == Named::Refused && lines < 1) || (p.kind->named == Named::KeptAsking && lines < 2))
                return false;
        }
        return true;
    };
    const qint64 from = clock.elapsed();
    auto watching = [&] {
        const qint64 ms = clock.elapsed() - from;
        return ms < kRounds[round].watchMs || (ms < kRounds[round].watchMs + 30000 && !everyAskerNamed());
    };
    while (watching() && proc_.state() == QProcess::Running) {
        const Look s = lookAtScreen(display_);
        ASSERT_FALSE(s.pixels.empty()) << "no look at the screen";
        const qint64 ms = clock.elapsed() - from;
        ++looks;
        const QColor now(QRgb(meanOf(s, kProgrammePatch)));
        programme.look(s, ms);
        flashAd.look(s, ms);
        sideAd.look(s, ms);
        bool key = false;
        for (int y = 0; y < s.height && !key; y += 2)
            for (int x = 0; x < s.width && !key; x += 2) key = keyColour(s.at(x, y));
        if (key && keyLooks++ == 0) keyLook = s, keyMs = ms;
        for (Watched& w : watched) {
            const double fits = shareIn(s, w.slot->rect, [&](std::uint32_t p) {
                if (nearRgb(p, now, 90)) return true;
                return std::any_of(w.own.begin(), w.own.end(), [&](QColor c) { return nearRgb(p, c); });
            });
            if (fits < 0.95 && w.others++ == 0) w.first = s, w.firstMs = ms;
        }
        if (jpegSlot) jpegSeen |= shareIn(s, jpegSlot->rect, [](std::uint32_t p) { return nearRgb(p, kJpeg); }) > 0.3;
        // Over the rest of the picture nothing but the programme.
        QRegion rest(kPictureArea);
        for (const Watched& w : watched) rest -= w.slot->rect;
        qint64 other = 0, all = 0;
        for (const QRect& r : rest)
            for (int y = r.top(); y <= r.bottom(); y += 4)
                for (int x = r.left(); x <= r.right(); x += 4, ++all) other += nearRgb(s.at(x, y), now, 90) ? 0 : 1;
        if (all && double(other) / double(all) > 0.01 && strayLooks++ == 0) strayLook = s, strayMs = ms;
        last = s;
        noteStrangeWindows(strange, ("at " + std::to_string(ms) + " ms").c_str());
        QTest::qWait(100);
    }
    ASSERT_EQ(proc_.state(), QProcess::Running) << "the station ended";
    load.stop();

    std::printf("round %d, %d looks; the movies:\n", round, looks);
    for (const Placed& p : placed) std::printf("  %s: %s\n", p.where.c_str(), qPrintable(p.kind->name));
    std::printf("standard error on movies:\n  %s\n",
                qPrintable(linesWith(err, QStringLiteral("movie ")).join(QLatin1String("\n  "))));
    SCOPED_TRACE("round " + std::to_string(round));
    for (const auto& [id, text] : strange) ADD_FAILURE() << "a window nobody asked for was mapped: " << text;
    EXPECT_EQ(keyLooks, 0) << "the key colour was on the screen in " << keyLooks << " looks, first at " << keyMs
                           << " ms" << keep(keyLook, "hostile-key-" + std::to_string(round));
    for (const Watched& w : watched)
        EXPECT_EQ(w.others, 0) << "something but the programme and the movies' own colours (a panel, an engine page, "
                                  "a placeholder) stood in the "
                               << w.slot->name << " in " << w.others << " looks, first at " << w.firstMs << " ms"
                               << keep(w.first, "hostile-" + std::to_string(round) + "-" + w.slot->name);
    EXPECT_EQ(strayLooks, 0) << "something but the programme stood over the picture in " << strayLooks
                             << " looks, first at " << strayMs << " ms"
                             << keep(strayLook, "hostile-stray-" + std::to_string(round));
    EXPECT_LE(programme.longestMs(), 1000) << "the programme stood still from " << programme.longestFromMs() << " ms";
    EXPECT_TRUE(flashAd.seen()) << "the Flash-ad rotation never reached its playable ad"
                                << keep(last, "hostile-last-" + std::to_string(round));
    EXPECT_LE(flashAd.longestMs(), 1000) << "the playable Flash ad stood still from " << flashAd.longestFromMs()
                                         << " ms";
    EXPECT_TRUE(sideAd.seen()) << "the left-side rotation never reached its playable ad";
    EXPECT_LE(sideAd.longestMs(), 1000) << "the playable left-side ad stood still from " << sideAd.longestFromMs()
                                        << " ms";

    // Standard error: each culprit named once, the way its fault asks; the pictures and the playable ads never.
    for (const Placed& p : placed) {
        const QStringList lines = linesNaming(err, p.path);
        const std::string what = p.kind->name.toStdString() + " in the " + p.where, said =
            lines.isEmpty() ? std::string("nothing") : lines.join(QLatin1String(" | ")).toStdString();
        switch (p.kind->named) {
        case Named::Refused:
            EXPECT_TRUE(lines == QStringList{hostile::refusedLine(p.path, p.kind->address)})
                << what << ": standard error said " << said;
            break;
        case Named::CannotPlay:
            EXPECT_TRUE(lines.size() == 1 && lines[0].startsWith(QStringLiteral("movie ") + p.path + " cannot play: "))
                << what << ": standard error said " << said;
            break;
        case Named::KeptAsking:
            EXPECT_TRUE(lines.size() == 2 && lines[0] == hostile::refusedLine(p.path, p.kind->address) &&
                        lines[1].startsWith(QStringLiteral("movie ") + p.path + " cannot play: it kept asking"))
                << what << ": standard error said " << said;
            break;
        case Named::Overstays: {
            EXPECT_TRUE(lines.isEmpty()) << what << ": standard error said " << said;
            const bool rotated = p.where == kFlashAdSlot.name || p.where == kSideSlot.name;
            const QStringList stayed = linesWith(err, QStringLiteral("the ad ") + p.path + " stayed on the screen");
            EXPECT_EQ(stayed.size(), rotated ? 1 : 0) << what << ": " << stayed.join(QLatin1String(" | ")).toStdString();
            break;
        }
        case Named::Picture:
            EXPECT_TRUE(lines.isEmpty() ||
                        (lines.size() == 1 && lines[0].startsWith(QStringLiteral("movie ") + p.path + " cannot play: ")))
                << what << ": standard error said " << said;
            if (p.where != kFlashAdSlot.name && p.where != kSideSlot.name && lines.isEmpty()) {
                EXPECT_TRUE(jpegSeen) << what << ": not named, and not shown either";
            }
            break;
        }
    }
    for (const Rotation& r : rotations) {
        const QString playable = st_ + "/Media/" + r.slot->section + "/Hostile/zz playable.swf";
        EXPECT_TRUE(linesNaming(err, playable).isEmpty())
            << "the playable " << r.slot->name << " was named: " << linesNaming(err, playable).join(" | ").toStdString();
    }
}

auto roundName(const ::testing::TestParamInfo<int>& i) { return "Round" + std::to_string(i.param); }
INSTANTIATE_TEST_SUITE_P(Rounds, HostileOnAir, ::testing::Values(0, 1, 2, 3), roundName);

} // namespace
