#pragma once
// Who is to blame when a movie process breaks down, and how long a movie has really waited to start. A process of
// the engine plays the movies of many windows: when it dies or grows past its ceiling, every movie in it goes down
// with it, and so does a movie that merely could not run while the process was stalled. Only a movie that did it
// itself is failed: a movie caught loading at one crash is given again with the others; one caught at two crashes
// in a row is held back and given alone, one at a time and only once the other movies of the process play, so that
// a crash while it is the only movie loading in the process names it. One on trial that crashes while another
// loads (a new ad given meanwhile) is not named: it is held again, first in line.
// A process that passes its ceiling twice in a row, not long apart, with the same movies in it fails the likeliest of
// them; once a movie that was there left or failed, the passes before count for no one.
#include <QHash>
#include <QList>
#include <functional>

namespace station {

class MovieBlame {
public:
    using Key = const void*;   // one movie given to one control; never dereferenced

    struct Verdict {
        QList<Key> guilty;      // failed: not given again
        QList<Key> held;        // given again only when released, one at a time
    };
    // The process died; `loading` are the movies of one of its pages that had not shown they play.
    Verdict crashed(const QList<Key>& loading);
    // The movie shows that it plays: it is cleared. Returns the next held movie to give, or nullptr.
    Key played(Key movie);
    // The movie is no longer given (another one, none, failed, its control gone). Returns the next to give.
    Key gone(Key movie);
    // The movie failed for what it did in the process (it broke the player, took the process down, grew): it may
    // well be what made the process grow, so the ceiling's passes so far count for no one. Returns the next to give.
    // (Gone, a movie that was there at the last pass does the same.)
    Key failed(Key movie);
    // The next held movie to give when none is on trial; nullptr for none.
    Key release();
    bool held(Key movie) const { return held_.contains(movie); }
    Key onTrial() const { return trial_; }
    // Whether a movie of the process other than `except` (and those held back) is still loading; set by the pages.
    // Unset, no other movie is.
    std::function<bool(Key except)> othersLoading;
    // The process passed its ceiling at `nowMs` with `present` in it, the likeliest to grow at the end. Returns the
    // movie failed for it, or nullptr: one that was present at the previous pass as well, the likeliest of those.
    // A pass further back than kPassRememberedMs is forgotten: the renewal after it took care of it.
    Key ceilingPassed(const QList<Key>& present, qint64 nowMs);
    static constexpr qint64 kPassRememberedMs = 5 * 60 * 1000;

private:
    QHash<Key, int> strikes_;        // crashes caught loading, since it last played
    QHash<Key, int> ceilingPasses_;
    qint64 lastPassMs_ = 0;
    QList<Key> held_;
    Key trial_ = nullptr;
};

// The movies of one page of the process, and how much memory the page's players hold between them (-1: the page did
// not say).
struct PageMovies {
    qint64 playerKb = -1;
    QList<MovieBlame::Key> movies;
};

// Who may have made a process pass its ceiling of `ceilingKb`: the movies of the pages whose players alone hold more
// than half of it (the players of a page share their memory, so the page tells, not the movie; none when the movie
// that grew it has gone); when no page does, those of the pages that did not say (held up by a script) when others
// did; else every page's movies.
QList<MovieBlame::Key> ceilingSuspects(const QList<PageMovies>& pages, qint64 ceilingKb);

// How long a movie has waited to start, counted only while it could have started: its window is shown and its page
// answers promptly. A hidden window, a page held up by another movie's script, or a machine too busy to run the
// page does not count against it.
class StartWait {
public:
    static constexpr qint64 kPromptMs = 250;   // a page that answers later than this could not run its movies
    // A look at the page `stepMs` after the previous one (meant to be `pollMs`), answered `answerMs` after it was
    // asked. A look that came late says the station itself could not run on time: the machine is busy.
    void looked(qint64 stepMs, qint64 answerMs, bool shown, qint64 pollMs)
    {
        if (shown && answerMs <= kPromptMs && stepMs <= pollMs + pollMs / 2 + 10) waitedMs_ += stepMs;
    }
    bool overdue(qint64 limitMs) const { return waitedMs_ > limitMs; }
    qint64 waitedMs() const { return waitedMs_; }
    void reset() { waitedMs_ = 0; }

private:
    qint64 waitedMs_ = 0;
};

} // namespace station
