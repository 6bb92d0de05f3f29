#include "movie_blame.h"

namespace station {

MovieBlame::Verdict MovieBlame::crashed(const QList<Key>& loading)
{
    Verdict v;
    for (Key k : loading) {
        if (k == trial_) {
            trial_ = nullptr;
            if (loading.size() == 1 && !(othersLoading && othersLoading(k))) {
                // It was the only movie loading in the process: the crash is its own.
                strikes_.remove(k);
                v.guilty << k;
            } else {
                // Another loaded beside it: tried alone again, first.
                held_.prepend(k);
                v.held << k;
            }
            continue;
        }
        if (held_.contains(k)) {
            v.held << k;
            continue;
        }
        if (++strikes_[k] >= 2) {
            held_ << k;
            v.held << k;
        }
    }
    return v;
}

MovieBlame::Key MovieBlame::played(Key movie)
{
    strikes_.remove(movie);
    if (trial_ == movie) trial_ = nullptr;
    return release();
}

MovieBlame::Key MovieBlame::gone(Key movie)
{
    strikes_.remove(movie);
    // A movie that was there at the last pass may be the one that grew, and what it took stays with its page (a
    // player's memory never shrinks) until the renewal: the next pass may be its doing, and counts for no one.
    if (ceilingPasses_.contains(movie)) ceilingPasses_.clear();
    held_.removeAll(movie);
    if (trial_ == movie) trial_ = nullptr;
    return release();
}

MovieBlame::Key MovieBlame::failed(Key movie)
{
    ceilingPasses_.clear();
    return gone(movie);
}

MovieBlame::Key MovieBlame::release()
{
    if (trial_ || held_.isEmpty()) return nullptr;
    // Alone: once every other movie of the process plays.
    if (othersLoading && othersLoading(nullptr)) return nullptr;
    trial_ = held_.takeFirst();
    return trial_;
}

MovieBlame::Key MovieBlame::ceilingPassed(const QList<Key>& present, qint64 nowMs)
{
    if (nowMs - lastPassMs_ > kPassRememberedMs) ceilingPasses_.clear();
    lastPassMs_ = nowMs;
    Key guilty = nullptr;
    QHash<Key, int> passes;
    for (Key k : present) {
        passes[k] = ceilingPasses_.value(k) + 1;
        if (passes[k] >= 2) guilty = k;   // the last given of those present twice
    }
    // A movie not present this time has nothing to do with the next pass either.
    ceilingPasses_ = passes;
    if (guilty) ceilingPasses_.remove(guilty);
    return guilty;
}

QList<MovieBlame::Key> ceilingSuspects(const QList<PageMovies>& pages, qint64 ceilingKb)
{
    QList<MovieBlame::Key> grown, silent, all;
    bool anyGrown = false;
    for (const PageMovies& p : pages) {
        all << p.movies;
        if (p.playerKb < 0) silent << p.movies;
        if (p.playerKb <= ceilingKb / 2) continue;
        anyGrown = true;
        grown << p.movies;   // none when the movie that grew it is gone: no one to blame then
    }
    if (anyGrown) return grown;
    // A page held up by a movie's script does not say: of the pages that did not say, when some did.
    return silent.isEmpty() || silent.size() == all.size() ? all : silent;
}

} // namespace station
