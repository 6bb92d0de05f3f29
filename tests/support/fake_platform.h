#pragma once
// A whole fake platform for a test: virtual clock, scripted dialogs, recorded desktop, fake monitors, players,
// movies and browsers, and a fresh temporary program folder. Creating it installs it; destroying it unloads every
// window and puts the previous platform back.
#include "fake_clock.h"
#include "fake_devices.h"
#include "fake_tray.h"
#include <QTemporaryDir>
#include <vector>

namespace station::testing {

class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;
    Clock& clock() override { return fakeClock; }
    Dialogs& dialogs() override { return fakeDialogs; }
    Desktop& desktop() override { return fakeDesktop; }
    Monitors& monitors() override { return fakeMonitors; }
    Connectivity& connectivity() override { return fakeNet; }
    std::unique_ptr<MediaPlayer> createMediaPlayer(QWidget* parent) override;
    std::unique_ptr<MovieControl> createMovie(QWidget* parent) override;
    std::unique_ptr<WebBrowser> createBrowser(QWidget* parent) override;
    std::unique_ptr<TrayIcon> createTrayIcon() override
    {
        auto t = std::make_unique<FakeTrayIcon>();
        trays.push_back(t.get());
        return t;
    }

    // Writes a file below the program folder (folders made as needed); returns its full path.
    QString writeFile(const QString& sub, const QByteArray& content = {});
    QString readFile(const QString& sub) const;

    FakeClock fakeClock;
    FakeDialogs fakeDialogs;
    FakeDesktop fakeDesktop;
    FakeMonitors fakeMonitors;
    FakeConnectivity fakeNet;
    std::vector<FakeMediaPlayer*> players;   // every player created, in order (owned by the windows)
    std::vector<FakeMovie*> movies;
    double movieRate = 0;                    // the frame rate movies made from now on report
    std::vector<FakeBrowser*> browsers;
    std::vector<FakeTrayIcon*> trays;        // every tray icon created (owned by the windows)
    QTemporaryDir dir;

private:
    Platform* previous_ = nullptr;
};

} // namespace station::testing
