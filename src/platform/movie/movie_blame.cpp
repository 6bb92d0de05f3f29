#include "movie_blame.h"

namespace station {

MovieBlame::Verdict MovieBlame::crashed(const QList<Key>& loading)
{
    Verdict v;
    for (Key k : loading) {
        if (k == trial_) {
            // It was the only one on trial: the crash is its own.
            trial_ = nullptr;
            strikes_.remove(k);
            v.guilty << k;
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
    ceilingPasses_.remove(movie);
    held_.removeAll(movie);
    if (trial_ == movie) trial_ = nullptr;
    return release();
}

MovieBlame::Key MovieBlame::release()
{
    if (trial_ || held_.isEmpty()) return nullptr;
    trial_ = held_.takeFirst();
    return trial_;
}

MovieBlame::Key MovieBlame::ceilingPassed(const QList<Key>& present)
{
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

} // namespace station
