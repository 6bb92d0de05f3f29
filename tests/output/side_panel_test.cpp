// The side-ad panel stays off the screen (the programme shows there) until its movie has drawn: with no movie, while
// its first movie loads (its player's empty stage included), and while its movie cannot play. From one ad to the next
// it stays on the air: the ad that is up stays there until the next has drawn.
#include "core/output/movie_retry.h"
#include "core/output/panel_reveal.h"
#include "output_fixture.h"

using namespace station;
using namespace station::testing;

namespace {

class SidePanel : public OutputTest {
protected:
    SidePanel()
    {
        window().show();
        tw::setWidth(window().PicSide, 3000);
        window().SideAd();
    }
    bool blank() { return pf.fakeDesktop.blank.value(window().PicSide, false); }
    FakeMovie& ad() { return movie(window().FlashSideAd.get()); }
    // The ad's picture: a yellow view over the black panel, or nothing (the panel shows through).
    void draws(bool on, QColor colour = Qt::yellow) { OutputTest::draws(&ad(), on, colour); }
    // The colour in the middle of the panel's picture, as the window shows it.
    QColor seen() { return window().PicSide->grab().toImage().pixelColor(window().PicSide->rect().center()); }
};

TEST_F(SidePanel, TheProgrammeShowsUntilTheMovieDraws)
{
    EXPECT_TRUE(blank()) << "no movie";
    ad().setMovie(pf.path("Media/LeftSideAd/Shop/a.swf"));
    repaint();
    pf.fakeClock.advanceMs(2 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "a movie that has drawn nothing yet";
    ad().loading = true;
    draws(true);   // the player's empty stage, before the movie's first frame
    pf.fakeClock.advanceMs(2 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "a movie still loading";
    ad().loading = false;
    pf.fakeClock.advanceMs(PanelReveal::kLookMs);
    EXPECT_FALSE(blank()) << "the movie drew";
    EXPECT_FALSE(window().PicSide->isHidden());
}


// A drawn panel whose movie fails, or is taken away, is blank before the window's next picture goes out: nothing of
// it stays up.
TEST_F(SidePanel, BlankAgainBeforeTheNextPicture)
{
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a failed movie", [this] { ad().fail(QStringLiteral("cannot be played")); }},
        {"no movie", [this] { window().showSideAd(QString()); }},
    };
    for (const Case& c : cases) {
        ad().setMovie(pf.path("Media/LeftSideAd/Shop/a.swf"));
        draws(true);
        repaint();
        pf.fakeClock.advanceMs(PanelReveal::kLookMs);
        ASSERT_FALSE(blank()) << c.what;
        c.change();
        repaint();
        EXPECT_TRUE(blank()) << c.what;
        pf.fakeClock.advanceMs(4 * PanelReveal::kLookMs);
        EXPECT_TRUE(blank()) << c.what << ": later";
    }
}

// From one ad to the next the panel never leaves the air: the yellow ad stays up while the next loads (its empty
// stage behind the held picture), and the cyan one takes its place at the window's first picture after it drew.
TEST_F(SidePanel, TheAdUpStaysUntilTheNextHasDrawn)
{
    window().showSideAd(pf.path("Media/LeftSideAd/Shop/a.swf"));
    draws(true);
    repaint();
    ASSERT_FALSE(blank());
    window().showSideAd(pf.path("Media/LeftSideAd/Shop/b.swf"));
    ad().loading = true;
    draws(false);   // the player's empty stage
    repaint();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(blank()) << "while the next ad loads, " << i;
        EXPECT_EQ(seen(), QColor(Qt::yellow)) << "while the next ad loads, " << i;
        pf.fakeClock.advanceMs(PanelReveal::kLookMs);
    }
    ad().loading = false;
    draws(true, Qt::cyan);
    repaint();   // not a look later: the first picture after it drew shows it
    EXPECT_FALSE(blank());
    EXPECT_EQ(seen(), QColor(Qt::cyan));
    // The first ad given to an empty panel has nothing to hold: the panel stays off until it draws.
    window().showSideAd(QString());
    repaint();
    window().showSideAd(pf.path("Media/LeftSideAd/Shop/c.swf"));
    ad().loading = true;
    repaint();
    EXPECT_TRUE(blank());
}

// A movie that drew and draws no more (its player's process died; it is being given again to a page made afresh)
// leaves the programme on the panel, not its dead view's black nor a picture of it held up over the next ad; and it is
// shown again once it draws again.
TEST_F(SidePanel, AMovieThatDrawsNoMoreLeavesTheProgrammeUntilItDrawsAgain)
{
    window().showSideAd(pf.path("Media/LeftSideAd/Shop/a.swf"));
    draws(true);
    repaint();
    ASSERT_FALSE(blank());
    ad().loading = true;   // drawing() false from here
    draws(true, Qt::black);
    repaint();
    EXPECT_TRUE(blank()) << "the movie's process died";
    pf.fakeClock.advanceMs(4 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "the movie's process died: later";
    // The rotation moves on meanwhile: nothing of the dead view is held up.
    window().showSideAd(pf.path("Media/LeftSideAd/Shop/b.swf"));
    repaint();
    EXPECT_TRUE(blank()) << "the next ad given while the movie drew nothing";
    ad().loading = false;
    draws(true, Qt::cyan);
    pf.fakeClock.advanceMs(PanelReveal::kLookMs);
    EXPECT_FALSE(blank()) << "the next ad drew";
    EXPECT_EQ(seen(), QColor(Qt::cyan));
    // The same movie drawing again in its new page is shown again.
    ad().loading = true;
    repaint();
    ASSERT_TRUE(blank());
    ad().loading = false;
    pf.fakeClock.advanceMs(PanelReveal::kLookMs);
    EXPECT_FALSE(blank()) << "the movie draws again";
}

// A player that breaks down takes its picture with it, and the window may paint that picture before the program hears
// of the failure: the panel is off before the picture without the movie goes out, and back once the movie draws.
TEST_F(SidePanel, APictureThatLostItsMovieNeverShows)
{
    window().showSideAd(pf.path("Media/LeftSideAd/Shop/a.swf"));
    draws(true);
    ++ad().rendered;
    repaint();
    ASSERT_FALSE(blank());
    draws(false);   // still drawing() as far as the program knows
    ++ad().rendered;
    repaint();
    EXPECT_TRUE(blank()) << "the panel's background showed";
    pf.fakeClock.advanceMs(4 * PanelReveal::kLookMs);
    EXPECT_TRUE(blank()) << "the panel's background showed: later";
    draws(true, Qt::cyan);   // a picture rendered before, shown again: no new one comes
    repaint();
    EXPECT_FALSE(blank()) << "the movie draws again";
    EXPECT_EQ(seen(), QColor(Qt::cyan));
}

} // namespace

namespace {

// The side ad and the strip's movies (each crawler ad brings its own header and ends) are advertisers' movies: they
// never share a player process with the station's own; a header that failed is given again later.
TEST_F(SidePanel, AdAndHeaderAreOfTheirOwnTrustAndAFailedHeaderIsTriedAgain)
{
    for (MovieControl* m : {window().FlashSideAd.get(), window().Flash.get(), window().FlashLeft.get(),
                            window().FlashRight.get()})
        EXPECT_EQ(m->trust(), MovieControl::Trust::Advertiser);
    FakeMovie& header = movie(window().Flash.get());
    header.setMovie(pf.path("Media/Crawler/header.swf"));
    header.fail(QStringLiteral("it did not start playing"));
    const auto given = header.movies.size();
    pf.fakeClock.advanceMs(MovieRetry::kEveryMs + 100);
    ASSERT_EQ(header.movies.size(), given + 1);
    EXPECT_TRUE(header.failure().isEmpty());
}

} // namespace
