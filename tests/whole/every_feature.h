#pragma once
// The whole station with every feature switched on, laid out for the real-display tests: the overlays' pictures and
// movies in colours of their own, Settings.ini and the overlays' places, then scripts/lay-station.
#include "platform/movie/swf_writer.h"
#include "whole_station.h"
#include <QColor>

namespace station::testing::whole {

inline const QColor kGrey(128, 128, 128), kOlive(128, 128, 0), kTeal(0, 128, 128), kMaroon(128, 0, 0);
inline const QColor kLogo(255, 0, 255), kClock(0, 255, 255), kSticker(255, 255, 0), kTicker(0, 200, 0);
inline const QColor kWebBox(0x1d, 0x4f, 0x8a);
inline const QColor kFlashAd(255, 128, 0), kSideAd(128, 0, 255);

// [Playlist] keys: Day.plt one entry after another, resumed from its first entry.
inline const QByteArray kFromDaysFirstEntry = "LastPlaylist=Day.plt\nPlayLocation=0\nOneAfterAnother=1\nLastPlay=1\n"
                                       "LastPlaySchdule=1\nLastPositionSchdule=0\n";

// Every feature's content and settings, around the programmes the test wrote: pictures for the logo, clock and
// sticker, a ticker movie, two movies for each rotating ad, Settings.ini with every feature on (`playlist` holds the
// [Playlist] keys, `adCount` the seconds of the video-ad countdown already gone, `adPlay` the ads of a break) and the overlays' places; then
// scripts/lay-station fills in the demo content (crawler ads, video ads, the web feed's page).
inline ::testing::AssertionResult layEveryFeature(const QString& st, const QByteArray& playlist, int adCount,
                                                  int adPlay = 1)
{
    const QByteArray stb = st.toUtf8();
    for (const auto& [folder, colour] : {std::pair{"Logo", kLogo}, {"Clock", kClock}, {"Stiker", kSticker}})
        if (!makePicture(st + "/Media/" + folder + "/Plain/plain.png", colour))
            return ::testing::AssertionFailure() << "no " << folder;
    {
        swf::Writer w(8, QSize(300, 60), 25);
        w.place(w.defineRect(QRectF(0, 0, 300, 60), kTicker), 1);
        w.showFrame();
        if (!write(st + "/Media/FlashBN/bn.swf", w.finish())) return ::testing::AssertionFailure() << "no ticker";
    }
    // The Flash ad and the left-side ad rotate movies of one category each.
    for (const auto& [folder, colour] : {std::pair{"FlashAd", kFlashAd}, {"LeftSideAd", kSideAd}})
        for (const char* name : {"a.swf", "b.swf"}) {
            swf::Writer w(8, QSize(200, 150), 25);
            w.place(w.defineRect(QRectF(0, 0, 200, 150), colour), 1);
            w.showFrame();
            if (!write(st + "/Media/" + folder + "/Plain/" + name, w.finish()))
                return ::testing::AssertionFailure() << "no " << folder << " movie";
        }
    // A break every minute (adCount seconds of the first one gone), adPlay ads in it; the overlays where they do not
    // cover each other.
    if (!write(st + "/Settings.ini",
               "[Output]\nShow=True\nMonitor2=False\n"
               "[Playlist]\n" + playlist +
               "[Settings]\nStartUp=0\nShowMouse=1\nShowTaskbar=1\nNeedPass=0\n"
               "[AdSettings]\nShow=True\n"
               "[VideoAd]\nShow=True\nAdPlay=" + QByteArray::number(adPlay) + "\nAdTime=1\nAdTimeCount=" +
               QByteArray::number(adCount) + "\nLastIndex=0\n"
               "[WebFeed]\nShow=True\n"
               "[Logo]\nShow=True\nPath=" + stb + "/Media/Logo/Plain/plain.png\nLeft=9300\n"
               "[Clock]\nShow=True\nPath=" + stb + "/Media/Clock/Plain/plain.png\nLeft=14250\n"
               "[Stiker]\nShow=True\nPath=" + stb + "/Media/Stiker/Plain/plain.png\nLeft=1500\n"
               "[BreakingNews]\nShow=True\nLeft=9000\n"
               "[FlashAd]\nShow=True\nLastPath=" + stb + "/Media/FlashAd/Plain\n"
               "[LeftSideAd]\nShow=True\nLastPath=" + stb + "/Media/LeftSideAd/Plain\n"))
        return ::testing::AssertionFailure() << "Settings.ini not written";
    if (!write(st + "/Window.ini",
               "[FrmLogoShow]\nLeft=9300\nTop=900\n[frmClockShow]\nLeft=14250\nTop=900\n"
               "[frmStikerShow]\nLeft=1500\nTop=5250\n[frmBreakingNews]\nLeft=9000\nTop=5250\n"
               "[frmFlashAdShow]\nLeft=5250\nTop=5250\n"))
        return ::testing::AssertionFailure() << "Window.ini not written";
    return layStation(st);
}

} // namespace station::testing::whole
