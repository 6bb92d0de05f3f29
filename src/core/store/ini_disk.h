#pragma once
// The disk side of the store: the file's text, read again only when the file changed, and atomic writes.
//
// A file counts as unchanged while its device, inode, size, modification and change times (nanoseconds) stay the
// same. File times come from a coarse clock (one timer tick), so a file rewritten twice within one tick to the same
// size can keep its times; a text read within the tick in which the file was last modified is therefore checked
// against the disk again at the next call, until that tick has passed.
#include "core/store/ini_document.h"

#include <QByteArray>
#include <sys/types.h>

namespace station::ini {

// Files larger than this are not read (defaults) and not written over.
constexpr qint64 kMaxFileSize = 64ll * 1024 * 1024;

class DiskCache {
public:
    void clear();
    // The file as it is on disk now; an empty document when there is no file or it cannot be read.
    const Document& current(const QByteArray& path);
    // As current(), but nullptr when a file is there that cannot be read: writing would destroy it.
    const Document* forWriting(const QByteArray& path);
    bool exists() const { return state_ == State::Loaded; }
    // Writes the whole file atomically and keeps its text as the current one; false when nothing was written.
    bool write(const QByteArray& path, const QByteArray& bytes);

    // How many times the file was read from disk and parsed (for tests and benchmarks).
    int parses() const { return parses_; }

private:
    enum class State { Unknown, Missing, Unreadable, Loaded };
    struct Stamp {
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = -1;
        long long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    void refresh(const QByteArray& path);
    void setEmpty(State s);

    State state_ = State::Unknown;
    Document doc_;
    Stamp stamp_;
    bool racy_ = false;
    bool swept_ = false;
    int parses_ = 0;
};

// Writes bytes to path through a temporary file in the same folder that is flushed to disk and renamed over the
// target (a symbolic link is followed; the target keeps its permissions). A target or folder without any write
// permission counts as read-only, for the superuser too. False when the file was left as it was.
bool writeFileAtomically(const QByteArray& path, const QByteArray& bytes);
// A file the station may not write (run by a user without the right, a read-only disk) loses every change made to
// it. Nothing on screen can say so without interrupting the broadcast, so it is said once per file on standard
// error, where a terminal or a service log shows it, whichever thread found it.
enum class WriteFailure {
    Unreadable,   // a file is there that cannot be read: writing would destroy it
    Unwritable,   // read-only, or its folder is
};
void reportWriteFailure(const QByteArray& path, WriteFailure why);
// Removes the temporary files of path that writers which no longer run left behind (a crash in mid-write).
// The store does this before its first write to a file.
void sweepStaleTemporaries(const QByteArray& path);

} // namespace station::ini
