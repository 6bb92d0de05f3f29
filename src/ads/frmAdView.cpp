/*
 * Previews one crawler ad in a small black window kept on top, laid out like the output strip: a
 * header movie across the top, the band picture under it and optional end movies at the left and
 * right. Form_Load must run first, since it makes the labels, the three looping movies, the tick
 * timer and the window extender that later calls use. ViewAd loads the files and calls SetHeight,
 * which sizes the parts from the crawler values, puts the picture back at the left and sets the
 * window a fixed distance above the screen's bottom. Each tick then moves the picture left by the
 * crawl speed until it has passed its own width.
 */
#include "frmAdView.h"
#include "core/convert/convert.h"
#include "core/output/band_picture.h"
#include "core/output/crawler_values.h"
#include "core/output/twips_geometry.h"
#include "core/shared/form_extender.h"
#include "core/shared/screen.h"
#include "platform/file_start.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace station {

namespace {
constexpr double kDesignWidth = 15360, kDesignHeight = 5130;
// The window's frame (caption and borders) as the layout counts it, and its distance from the screen's bottom.
constexpr double kFrameHeight = 490, kAboveBottom = 1000;

// An empty result means the text is no whole number, and the callers then leave the matching size
// or the scroll alone.
std::optional<double> number(const QString& text) { return convert::wholeNumber(text); }

// A null label or an empty picture leaves the label as it was; otherwise the label takes the
// picture's own size.
void showPicture(QLabel* into, const QPixmap& p)
{
    if (into && !p.isNull()) {
        into->setPixmap(p);
        into->resize(p.size());
    }
}
void loadPicture(QLabel* into, const QString& path) { showPicture(into, into ? loadPixmap(path) : QPixmap()); }
} // namespace

frmAdView::frmAdView() : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAdView"));
    setWindowTitle(QStringLiteral("Ad's preview"));
}

frmAdView::~frmAdView()
{
    win.reset();
    Timer1.reset();
    Flash.reset();
    FlashLeft.reset();
    FlashRight.reset();
}

void frmAdView::Form_Load()
{
    Platform& pf = platform();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // At 15 twips per pixel the design size of 15360 by 5130 twips is 1024 by 342 pixels.
    setFixedSize(twipsToPixels(kDesignWidth, tw::perPixelX()), twipsToPixels(kDesignHeight, tw::perPixelY()));

    PicSize = new QLabel(this);
    PicLeft = new QLabel(this);
    PicRight = new QLabel(this);
    // These labels only hold the JPEG pictures that ViewAd loads, and they stay hidden.
    for (QLabel* l : {PicSize, PicLeft, PicRight}) l->hide();
    Flash = pf.createMovie(this);
    Pic = new QLabel(this);
    Pic->setStyleSheet(QStringLiteral("background: white;"));
    FlashLeft = pf.createMovie(this);
    FlashRight = pf.createMovie(this);
    for (MovieControl* m : {Flash.get(), FlashLeft.get(), FlashRight.get()}) {
        m->setTrust(MovieControl::Trust::Advertiser);   // an ad's own movies
        m->setWindowMode(MovieControl::WindowMode::Window);
        m->setScaleMode(MovieControl::ScaleMode::ShowAll);
        m->setLoop(true);
    }
    Timer1 = pf.clock().makeTimer(1, [this] { Timer1_Timer(); }, true);
    win = std::make_unique<FormExtender>(this, QStringLiteral("frmAdView"));
    win->SetOnTop(true);
    win->SetRecordFile(pf.path(QStringLiteral("Window.ini")));
}

void frmAdView::closeEvent(QCloseEvent* e)
{
    e->accept();
    // Unloaded after the close has finished; the next ViewAd makes a fresh window.
    QTimer::singleShot(0, [] { Forms::unload<frmAdView>(); });
}

void frmAdView::ViewAd(const QString& header, const QString& scroll, const QString& left, const QString& right)
{
    if (Flash) Flash->setMovie(header);
    // Only a lowercase "jpg" ending counts, so a header named "AD.JPG" loads no picture here,
    // though it still goes to the movie above.
    if (header.right(3) == QLatin1String("jpg")) loadPicture(PicSize, header);
    showPicture(Pic, bandPicture(scroll));
    if (left.right(3) == QLatin1String("jpg")) loadPicture(PicLeft, left);
    if (right.right(3) == QLatin1String("jpg")) loadPicture(PicRight, right);
    // An end with an empty path has its movie hidden, so nothing of a former ad stays over that
    // end of the strip.
    for (auto [movie, path] : {std::pair{FlashLeft.get(), left}, std::pair{FlashRight.get(), right}}) {
        if (!movie) continue;
        if (!path.isEmpty()) {
            movie->setMovie(path);
            movie->view()->show();
        } else {
            movie->view()->hide();
        }
    }
    SetHeight();
}

void frmAdView::SetHeight()
{
    QWidget* flash = Flash ? Flash->view() : nullptr;
    QWidget* left = FlashLeft ? FlashLeft->view() : nullptr;
    QWidget* right = FlashRight ? FlashRight->view() : nullptr;
    // A length that is no number leaves that size as it was.
    if (const auto h = number(CrawlHeaderHeight)) tw::setHeight(flash, *h);
    if (const auto w = number(CrawlSideWidth)) {
        tw::setWidth(left, *w);
        tw::setWidth(right, *w);
    }
    tw::move(flash, 0, 0);
    tw::setWidth(flash, tw::Width(this));
    // The picture itself is put at x 0 by the move below, so the next tick scrolls from the left
    // edge.
    picLeft_ = 0;
    tw::move(Pic, 0, tw::Height(flash));
    // The strip is the header plus the picture, for example 600 + 900 = 1500 twips, and both end
    // movies span all of it.
    const double strip = tw::Height(Pic) + tw::Height(flash);
    tw::move(left, 0, 0);
    tw::setHeight(left, strip);
    tw::setHeight(right, strip);
    tw::move(right, tw::Width(this) - tw::Width(right), 0);
    // The window's outer height is the strip and its frame; it sits 1000 twips above the screen's bottom.
    setFixedHeight(std::max(1, twipsToPixels(strip, tw::perPixelY())));
    // With an 11520-twip screen and a 1500-twip strip, the top is 11520 - 1990 - 1000 = 8530
    // twips.
    shared::SetFormTop(this, shared::ScreenHeight() - (strip + kFrameHeight) - kAboveBottom);
    // Raised last so that the end movies stay over the picture as it scrolls beneath them.
    if (left) left->raise();
    if (right) right->raise();
}

void frmAdView::Timer1_Timer()
{
    if (!Pic) return;
    const auto speed = number(CrawlSpeed);
    if (!speed) return;   // a speed that is no number stops the scroll
    // Past minus its width the scroll stops until SetHeight resets it: a 3000-twip picture at
    // speed 15 moves 201 ticks, the last one to -3015.
    if (picLeft_ < -tw::Width(Pic)) return;
    picLeft_ -= *speed;
    placePicture();
}

// Only x changes; the picture stays on the row that SetHeight gave it.
void frmAdView::placePicture() { Pic->move(twipsToPixels(picLeft_, tw::perPixelX()), Pic->y()); }

} // namespace station
