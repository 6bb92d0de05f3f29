#pragma once
// A loaded output window on the fake platform, with the hooks recorded.
#include "core/output/crawler_values.h"
#include "core/output/frmPlayer.h"
#include "core/output/output_hooks.h"
#include "core/output/twips_geometry.h"
#include "platform/forms.h"
#include "support/fake_platform.h"
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace station::testing {

class OutputTest : public ::testing::Test {
protected:
    OutputTest()
    {
        resetCrawlerValues();
        auto& h = outputhooks::hooks();
        h = {};
        h.playNext = [this] { ++playNexts; if (onPlayNext) onPlayNext(); };
        h.oneAfterAnother = [this] { return oneAfterAnother; };
        h.startPositionTimer = [this] { ++positionTimerStarts; };
        h.setSliderMax = [this](int v) { sliderMax = v; };
        h.crawlerNextAd = [this] { ++crawlerNextAds; if (onCrawlerNextAd) onCrawlerNextAd(); };
        h.videoAdNextAd = [this] { ++videoNextAds; };
    }
    ~OutputTest() override
    {
        outputhooks::hooks() = {};
        resetCrawlerValues();
    }

    frmPlayer& window() { return Forms::get<frmPlayer>(); }
    FakeMediaPlayer& player() { return *static_cast<FakeMediaPlayer*>(window().Player.get()); }
    FakeMediaPlayer& adPlayer() { return *static_cast<FakeMediaPlayer*>(window().AdPlayer.get()); }
    FakeMovie& movie(MovieControl* m) { return *static_cast<FakeMovie*>(m); }
    // A movie's picture: its view filled with `colour` (on), or nothing, so that what lies behind it shows through.
    static void draws(MovieControl* m, bool on, QColor colour = Qt::yellow)
    {
        QWidget* v = m->view();
        QPalette pal = v->palette();
        pal.setColor(QPalette::Window, colour);
        v->setPalette(pal);
        v->setAutoFillBackground(on);
    }
    // The repaint the toolkit would give the output window now.
    void repaint()
    {
        QEvent e(QEvent::UpdateRequest);
        QApplication::sendEvent(&window(), &e);
    }

    // A picture file of the given size in pixels below the program folder.
    QString picture(const QString& name, int w, int h)
    {
        QPixmap p(w, h);
        p.fill(Qt::red);
        const QString path = pf.path(name);
        p.save(path, "PNG");
        return path;
    }
    void ticks(int n) { pf.fakeClock.advance(std::chrono::microseconds(n * kLogicalTickMicros)); }

    FakePlatform pf;
    bool oneAfterAnother = false;
    int playNexts = 0, positionTimerStarts = 0, crawlerNextAds = 0, videoNextAds = 0, sliderMax = -1;
    std::function<void()> onPlayNext, onCrawlerNextAd;
};

} // namespace station::testing
