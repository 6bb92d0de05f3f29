// Who is blamed when the movies' process dies or outgrows its ceiling, and how long a movie has waited to start.
#include "platform/movie/movie_blame.h"
#include <gtest/gtest.h>

using namespace station;

namespace {

// Stand-ins for the movies: only their addresses count.
int logo, clock, ticker, ad;
const MovieBlame::Key kLogo = &logo, kClock = &clock, kTicker = &ticker, kAd = &ad;

TEST(MovieBlame, AProcessKilledWhileMoviesLoadBlamesNoneAndGivesThemAllAgain)
{
    MovieBlame b;
    const auto v = b.crashed({kLogo, kClock, kTicker});
    EXPECT_TRUE(v.guilty.isEmpty());
    EXPECT_TRUE(v.held.isEmpty());
    EXPECT_EQ(b.release(), nullptr);
    // They play in the new process: a later kill is a first one again.
    for (auto k : {kLogo, kClock, kTicker}) b.played(k);
    EXPECT_TRUE(b.crashed({kLogo, kClock, kTicker}).held.isEmpty());
}

TEST(MovieBlame, AMovieThatTakesTheProcessDownAgainIsFoundAloneAndOnlyItFails)
{
    MovieBlame b;
    b.crashed({kLogo, kAd, kTicker});
    // Given again together, they are loading together when the culprit takes the process down again: all held.
    auto v = b.crashed({kLogo, kAd, kTicker});
    EXPECT_TRUE(v.guilty.isEmpty());
    EXPECT_EQ(v.held, (QList<MovieBlame::Key>{kLogo, kAd, kTicker}));
    // Then given one at a time.
    EXPECT_EQ(b.release(), kLogo);
    EXPECT_EQ(b.release(), nullptr) << "two on trial at once";
    EXPECT_EQ(b.played(kLogo), kAd);
    // The culprit takes the process down while it is the only movie loading: it alone is blamed.
    v = b.crashed({kAd});
    EXPECT_EQ(v.guilty, QList<MovieBlame::Key>{kAd});
    EXPECT_TRUE(v.held.isEmpty());
    EXPECT_EQ(b.release(), kTicker);
    EXPECT_EQ(b.played(kTicker), nullptr);
    EXPECT_FALSE(b.held(kClock));
}

// A movie on trial is blamed for a crash only when it was the only movie loading in the process: with another movie
// loading beside it (in its page or another of the process, given meanwhile) the crash may be that one's. It is
// held again, first in line, and tried again once the others play; the one beside it takes a strike as any movie
// caught loading does. And a movie held back is not put on trial while others of the process still load.
TEST(MovieBlame, OnlyAMovieLoadingAloneInTheProcessIsBlamedForItsCrash)
{
    struct Case {
        const char* name;
        QList<MovieBlame::Key> loadingInItsPage;   // at the crash, the trial's page's movies loading
        bool othersLoadInTheProcess;               // another page of the process has a movie loading
        bool guilty;
    };
    const Case cases[] = {
        {"alone", {kAd}, false, true},
        {"beside another in its page", {kAd, kClock}, false, false},
        {"while another page of the process loads", {kAd}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieBlame b;
        bool othersLoading = true;
        b.othersLoading = [&](MovieBlame::Key) { return othersLoading; };
        b.crashed({kAd, kLogo});
        EXPECT_EQ(b.crashed({kAd, kLogo}).held, (QList<MovieBlame::Key>{kAd, kLogo}));
        // Not on trial while the others of the process load.
        EXPECT_EQ(b.release(), nullptr);
        othersLoading = false;
        EXPECT_EQ(b.release(), kAd);
        othersLoading = c.othersLoadInTheProcess;
        const auto v = b.crashed(c.loadingInItsPage);
        EXPECT_EQ(v.guilty.contains(kAd), c.guilty);
        EXPECT_EQ(v.held.contains(kAd), !c.guilty);
        EXPECT_EQ(b.onTrial(), nullptr);
        othersLoading = false;
        // Tried again first (or, blamed, the next held movie comes).
        EXPECT_EQ(b.release(), c.guilty ? kLogo : kAd);
    }
}

TEST(MovieBlame, AHeldMovieTakenAwayLetsTheNextBeGiven)
{
    MovieBlame b;
    b.crashed({kLogo, kAd});
    b.crashed({kLogo, kAd});
    EXPECT_EQ(b.release(), kLogo);
    EXPECT_EQ(b.gone(kLogo), kAd);   // the control was given another movie meanwhile
    EXPECT_EQ(b.gone(kClock), nullptr);
    EXPECT_EQ(b.onTrial(), kAd);
}

TEST(MovieBlame, OnlyAMovieInTheProcessAtTwoCeilingPassesFails)
{
    MovieBlame b;
    EXPECT_EQ(b.ceilingPassed({kLogo, kClock}, 1000), nullptr) << "a first pass only renews";
    // An ad given after the pass (a rotation) was not there at the first: the logo was, given last of the two.
    EXPECT_EQ(b.ceilingPassed({kLogo, kClock, kAd}, 9000), kClock);
    // Failed, it is not there any more; the count starts again for the others.
    b.failed(kClock);
    EXPECT_EQ(b.ceilingPassed({kLogo}, 12000), nullptr);
    // Of several there both times, the one given last (the others played there before it without growing).
    MovieBlame c;
    c.ceilingPassed({kLogo, kTicker}, 1000);
    EXPECT_EQ(c.ceilingPassed({kLogo, kTicker}, 2000), kTicker);
}

// A player's memory never shrinks: what a movie took stays with its page until the renewal, after it left.
TEST(MovieBlame, APassAfterAMovieThatWasThereLeftCountsForNoOne)
{
    MovieBlame b;
    b.ceilingPassed({kLogo, kAd}, 1000);
    b.gone(kAd);   // rotated away: it may have been what grew
    EXPECT_EQ(b.ceilingPassed({kLogo, kClock}, 9000), nullptr) << "the logo was blamed for what the ad left behind";
    b.gone(kTicker);   // was not there: changes nothing
    EXPECT_EQ(b.ceilingPassed({kLogo, kClock}, 12000), kClock);
}

// A movie that breaks the player grows the process on its way: once it failed for that, the movie that played
// beside it is not blamed for the memory the breakdown left; nor is a movie for a pass long gone by.
TEST(MovieBlame, PassesBeforeAMovieFailedOrLongAgoCountForNoOne)
{
    MovieBlame b;
    b.ceilingPassed({kLogo, kAd}, 1000);
    b.failed(kAd);   // the player gave up on it
    EXPECT_EQ(b.ceilingPassed({kLogo}, 3000), nullptr) << "the logo was blamed for what the ad did";
    EXPECT_EQ(b.ceilingPassed({kLogo}, 5000), kLogo) << "two passes after it are the logo's own";

    MovieBlame c;
    c.ceilingPassed({kLogo, kClock}, 1000);
    EXPECT_EQ(c.ceilingPassed({kLogo, kClock}, 1000 + MovieBlame::kPassRememberedMs + 1), nullptr);
    EXPECT_EQ(c.ceilingPassed({kLogo, kClock}, 2000 + MovieBlame::kPassRememberedMs), kClock);
}

// The players of a page share their memory: the page that holds the growth names the suspects.
TEST(MovieBlame, SuspectsOfACeilingPassAreInThePagesThatGrew)
{
    const qint64 ceiling = 1000;
    struct {
        const char* what;
        QList<PageMovies> pages;
        QList<MovieBlame::Key> suspects;
    } cases[] = {
        {"one page grew", {{900, {kLogo, kClock}}, {40, {kAd}}}, {kLogo, kClock}},
        {"the growth is elsewhere", {{100, {kLogo}}, {40, {kAd}}}, {kLogo, kAd}},
        {"none said", {{-1, {kLogo}}, {-1, {kAd}}}, {kLogo, kAd}},
        {"one held up by a script did not say", {{-1, {kLogo, kClock}}, {40, {kAd}}}, {kLogo, kClock}},
        {"the page that grew lost its movie", {{800, {}}, {40, {kAd}}}, {}},
        {"two grew", {{600, {kLogo}}, {40, {kClock}}, {700, {kAd}}}, {kLogo, kAd}},
    };
    for (const auto& c : cases) EXPECT_EQ(ceilingSuspects(c.pages, ceiling), c.suspects) << c.what;
}

// The wait to start counts only where the movie could have started.
TEST(StartWait, CountsOnlyWhileShownWithThePageAndTheStationOnTime)
{
    struct {
        const char* what;
        qint64 step, answer;
        bool shown;
        bool counts;
    } cases[] = {
        {"shown, answered at once, on time", 40, 5, true, true},
        {"its window hidden", 40, 5, false, false},
        {"the page held up by another movie's script", 40, 4000, true, false},
        {"the station's own timer late: a busy machine", 400, 5, true, false},
    };
    for (const auto& c : cases) {
        StartWait w;
        for (int i = 0; i < 100; ++i) w.looked(c.step, c.answer, c.shown, 40);
        EXPECT_EQ(w.waitedMs() > 0, c.counts) << c.what;
    }
    StartWait w;
    for (int i = 0; i < 50; ++i) w.looked(40, 5, true, 40);
    EXPECT_FALSE(w.overdue(2000));
    w.looked(40, 5, true, 40);
    EXPECT_TRUE(w.overdue(2000));
}

} // namespace
