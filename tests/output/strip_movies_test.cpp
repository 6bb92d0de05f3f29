// The strip's header and end panels are places in the strip's layer, not layers of their own: each keeps its place
// off the screen (the programme shows there instead of the layer's black) while its movie has drawn nothing, while
// its movie's process is gone, and while its picture lost its movie; the rest of the strip stays on the air.
#include "core/output/panel_reveal.h"
#include "output_fixture.h"

using namespace station;
using namespace station::testing;

namespace {

class StripMovies : public OutputTest {
protected:
    StripMovies()
    {
        window().show();
        CrawlHeaderHeight = QStringLiteral("900");
        CrawlSideWidth = QStringLiteral("1500");
        CrawlAdTop = QStringLiteral("0");
        CrawlSpeed = QStringLiteral("100");
        window().ViewAd(pf.path("Ads/Shop/h.swf"), picture(QStringLiteral("scorl.png"), 600, 40),
                        pf.path("Ads/Shop/l.swf"), pf.path("Ads/Shop/r.swf"));
    }
    bool blank(MovieControl* m) { return pf.fakeDesktop.blank.value(m->view(), false); }
    void look() { pf.fakeClock.advanceMs(PanelReveal::kLookMs); }
};

TEST_F(StripMovies, EachPlaceShowsTheProgrammeWhileItsMovieShowsNothing)
{
    struct Case {
        const char* place;
        MovieControl* movie;
        bool pictureLooked;   // nothing of the strip lies beneath it: a picture without the movie is seen as such
    } cases[] = {
        {"header", window().Flash.get(), true},
        {"left end", window().FlashLeft.get(), false},
        {"right end", window().FlashRight.get(), false},
    };
    for (const Case& c : cases) {
        FakeMovie& m = movie(c.movie);
        m.loading = true;
        repaint();
        look();
        EXPECT_TRUE(blank(c.movie)) << c.place << ": still loading";
        if (c.pictureLooked) {
            m.loading = false;   // its first frame told, its picture not there yet
            look();
            EXPECT_TRUE(blank(c.movie)) << c.place << ": the layer's black where the movie will draw";
        }
        m.loading = false;
        draws(c.movie, true);
        look();
        EXPECT_FALSE(blank(c.movie)) << c.place << ": the movie drew";
        m.loading = true;   // its process died: it is given again to a page made afresh
        repaint();
        EXPECT_TRUE(blank(c.movie)) << c.place << ": its process died";
        look();
        EXPECT_TRUE(blank(c.movie)) << c.place << ": its process died, later";
        m.loading = false;
        look();
        EXPECT_FALSE(blank(c.movie)) << c.place << ": the movie draws again";
        if (c.pictureLooked) {
            draws(c.movie, false);   // the player broke down before the program heard of it
            ++m.rendered;
            repaint();
            EXPECT_TRUE(blank(c.movie)) << c.place << ": a picture without its movie";
            draws(c.movie, true, Qt::cyan);
            ++m.rendered;
            repaint();
            EXPECT_FALSE(blank(c.movie)) << c.place << ": the movie drew again";
        }
        // The strip itself stays on the air, its picture too.
        EXPECT_FALSE(pf.fakeDesktop.blank.value(window().PicAd, false)) << c.place;
        EXPECT_TRUE(window().Pic->isVisible()) << c.place;
    }
}

// Places are blanked one by one: a header still loading leaves the ends that drew on the air.
TEST_F(StripMovies, APlaceIsBlankedAlone)
{
    for (MovieControl* m : {window().Flash.get(), window().FlashLeft.get(), window().FlashRight.get()}) draws(m, true);
    movie(window().Flash.get()).loading = true;
    repaint();
    look();
    EXPECT_TRUE(blank(window().Flash.get()));
    EXPECT_FALSE(blank(window().FlashLeft.get()));
    EXPECT_FALSE(blank(window().FlashRight.get()));
}

} // namespace
