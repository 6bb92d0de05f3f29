#pragma once
// The video-ad breaks on the fake platform: ad folders in a temporary program folder, fake programme and ad
// players, and a stand-in for the output window that shows the layer and follows its end-of-ad rule (the ad's end
// reaches NextAd 500 ms later).
#include "ads/video_ad_breaks.h"
#include "ads/video_ad_folders.h"
#include "core/output/end_of_item.h"
#include "core/store/store.h"
#include "support/fake_platform.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace station::videoad::testing {

using station::testing::FakeMediaPlayer;
using station::testing::FakePlatform;

struct BreakStation {
    // inMemory: the program folder lies in memory where the system has such a folder. Settings.ini is written to
    // disk (and synced) at every second of the countdown; a simulated day makes 86,400 of those writes.
    explicit BreakStation(bool inMemory = false)
    {
        if (inMemory && QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
            memoryDir = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/station-XXXXXX"));
            if (memoryDir->isValid()) pf.setAppPath(memoryDir->path());
        }
        programmePlayer = pf.createMediaPlayer(nullptr);
        adPlayer = pf.createMediaPlayer(nullptr);
        timerAdPlayer = pf.fakeClock.makeTimer(500, [this] { adEnd->tick(); });
        adEnd = std::make_unique<EndOfItem>(*timerAdPlayer, nullptr, [this] { b->NextAd(); });
        ad().onMediaChange = [this] { adEnd->mediaChanged(ad().playState()); };
        // Ads that end by themselves after adSeconds (0: only when the test says so).
        adRun = pf.fakeClock.makeTimer(1000, [this] {
            adRun->setEnabled(false);
            if (ad().playState() == psPlaying) ad().finish();
        });
        ad().onPlayStateChange = [this](int state) {
            if (state == psPlaying && adSeconds > 0) {
                adRun->setInterval(int(adSeconds * 1000));
                adRun->setEnabled(true);
            }
        };
        programme().setUrl(QStringLiteral("programme.mp4"));
    }

    FakeMediaPlayer& programme() { return *static_cast<FakeMediaPlayer*>(programmePlayer.get()); }
    FakeMediaPlayer& ad() { return *static_cast<FakeMediaPlayer*>(adPlayer.get()); }

    void settings(const QByteArray& ini) { pf.writeFile(QStringLiteral("Settings.ini"), ini); }
    // An ad folder with its video and adinfo.ini.
    void addAd(const QString& name, const QByteArray& video = "a video", const QString& file = "ad.mp4")
    {
        pf.writeFile(QStringLiteral("VideoAd/%1/%2").arg(name, file), video);
        pf.writeFile(QStringLiteral("VideoAd/%1/adinfo.ini").arg(name),
                     QStringLiteral("[AdInfo]\r\nFileName=%1\r\nCompany=Co %2\r\nAddress=Street %2\r\n")
                         .arg(file, name)
                         .toUtf8());
    }
    // Builds the engine and runs its LoadSett; on: the countdown is switched on, as the control window does.
    void load(bool on = true)
    {
        OpenSettings();
        BreaksContext ctx(pf.fakeClock, IniSett());
        ctx.output.programme = [this] { return programmePlayer.get(); };
        ctx.output.adPlayer = [this] { return adPlayer.get(); };
        ctx.output.layLayer = [this](bool on) { laid = on; };
        ctx.output.showLayer = [this](bool shown) {
            layer = shown;
            if (shown) ++breaks;
            else laid = false;
        };
        ctx.videoPath = [](const QString& name) { return adVideoPath(name); };
        b = std::make_unique<VideoAdBreaks>(std::move(ctx));
        QStringList names;
        for (const AdRow& r : readAdFolders(adFolder())) names << r.name;
        b->LoadSett(names);
        b->setCountdownOn(on);
    }
    // The ad now playing ends, and the output window's 500 ms later reaches NextAd.
    void finishAd()
    {
        ASSERT_EQ(ad().playState(), psPlaying) << "no ad is playing";
        ad().finish();
        advanceMs(500);
    }
    void advanceMs(qint64 ms) { pf.fakeClock.advanceMs(ms); }
    void advanceSeconds(qint64 s) { pf.fakeClock.advanceMs(s * 1000); }
    QString stored(const char* key)
    {
        OpenSettings();
        return IniSett().ReadValue(QStringLiteral("VideoAd"), QString::fromLatin1(key));
    }
    // The ads handed to the ad player, by folder name.
    QStringList played() const
    {
        QStringList names;
        for (FakeMediaPlayer* p : {static_cast<FakeMediaPlayer*>(adPlayer.get())})
            for (const QString& url : p->urls) names << url.section(QLatin1Char('/'), -2, -2);
        return names;
    }

    FakePlatform pf;
    std::unique_ptr<QTemporaryDir> memoryDir;
    std::unique_ptr<MediaPlayer> programmePlayer, adPlayer;
    std::unique_ptr<Timer> timerAdPlayer, adRun;
    std::unique_ptr<EndOfItem> adEnd;
    std::unique_ptr<VideoAdBreaks> b;
    double adSeconds = 0;
    bool layer = false;   // the layer's picture is on the screen
    bool laid = false;    // the layer lies over the output (blank until it is shown)
    int breaks = 0;
};

} // namespace station::videoad::testing
