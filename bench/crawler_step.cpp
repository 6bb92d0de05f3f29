// One step of the crawler rotation over two ads, as the strip asks for it each time a picture has left: the ad's
// adinfo.ini read, its file names checked, its picture decoded to make sure it can be shown, LastAd recorded (at
// most once a second). Scrolling pictures of the demo's size and of a long hand-made band.
#include "ads/crawler_rotation.h"
#include "core/store/store.h"
#include "platform/platform.h"
#include "platform/real/real_platform.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace station;

namespace {

void makeAd(const QString& folder, int width, int height)
{
    QDir().mkpath(folder);
    QImage band(width, height, QImage::Format_RGB32);
    band.fill(Qt::white);
    for (int x = 0; x < width; x += 600)
        for (int y = 0; y < height; ++y) band.setPixel(x, y, qRgb(230, 0, 0));
    band.save(folder + QStringLiteral("/scorl.jpg"), "JPG", 90);
    QFile(folder + QStringLiteral("/header.swf")).open(QIODevice::WriteOnly);
    QFile info(folder + QStringLiteral("/adinfo.ini"));
    if (info.open(QIODevice::WriteOnly))
        info.write("[Info]\r\nActive=1\r\nHeader=header.swf\r\nLeft=left.\r\nRight=right.\r\n"
                   "[Settings]\r\nSpeed=60\r\nHeaderHeight=600\r\nSideWidth=1350\r\nAdTop=0\r\n");
}

void BM_RotationStep(benchmark::State& state)
{
    QTemporaryDir dir;
    platform().setAppPath(dir.path());
    OpenSettings();
    for (const char* name : {"A", "B"})
        makeAd(dir.path() + QStringLiteral("/Ads/") + QLatin1String(name), int(state.range(0)), int(state.range(1)));
    crawler::RotationContext ctx;
    ctx.clock = &platform().clock();
    crawler::CrawlerRotation rotation(std::move(ctx));
    rotation.loadList();
    for (auto _ : state) rotation.NextAd();
}
BENCHMARK(BM_RotationStep)->Args({3600, 50})->Args({20000, 120})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto real = createRealPlatform();
    Platform::install(real.get());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Platform::install(nullptr);
    return 0;
}
