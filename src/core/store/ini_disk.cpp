/*
 * Reads and writes INI files on disk. DiskCache keeps one parsed Document per path with a stat
 * stamp; each current or forWriting call refreshes it, skipping the read when the stamp is
 * unchanged and the parse when the bytes are. write sweeps temporaries of dead processes once,
 * then replaces the file through writeFileAtomically: a temporary beside the target, synced,
 * renamed over it.
 */
#include "core/store/ini_disk.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <mutex>
#include <set>

namespace station::ini {

namespace {

// A coarse clock is enough: it only decides whether a modification time may fall within the
// current tick.
timespec coarseNow()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return t;
}

bool before(long long sec, long long nsec, const timespec& t)
{
    return sec < t.tv_sec || (sec == t.tv_sec && nsec < t.tv_nsec);
}

int openRetry(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Loops over short writes and retries on EINTR; any other error gives false, possibly after part
// of the data went out.
bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t w = ::write(fd, data, size_t(size));
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        size -= w;
    }
    return true;
}

std::atomic<unsigned> tempCounter{0};

// The leading dot hides the temporary; the base is cut to 120 bytes so long file names still give
// short temporaries.
QByteArray tempPrefix(const QByteArray& base) { return '.' + base.left(120) + ".tmp-"; }

} // namespace

void reportWriteFailure(const QByteArray& path, WriteFailure why)
{
    static std::mutex mutex;
    static std::set<QByteArray> told;
    {
        std::lock_guard lock(mutex);
        // Each path is reported once per process, whatever the reason; the lock covers only the
        // set, not the printing.
        if (!told.insert(path).second) return;
    }
    std::fprintf(stderr, "%s %s: changes to it are not saved\n", path.constData(),
                 why == WriteFailure::Unreadable ? "cannot be read, so it is not written over"
                                                 : "cannot be written (read-only, or its folder is)");
    std::fflush(stderr);
}

void sweepStaleTemporaries(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray prefix = tempPrefix(slash < 0 ? path : path.mid(slash + 1));
    DIR* d = ::opendir(dir.constData());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(prefix)) continue;
        // ".<name>.tmp-<pid>-<n>": left behind when process <pid> ended in the middle of a write
        const QByteArray rest = name.mid(prefix.size());
        const qsizetype dash = rest.indexOf('-');
        bool ok = false;
        const long long pid = rest.left(dash).toLongLong(&ok);
        // Names that do not parse, and this process's own temporaries, are kept.
        if (!ok || dash < 0 || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 only probes: the file goes only when the process is known gone (ESRCH); a
        // permission error means it exists.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue; // still running (or not ours to judge)
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

void DiskCache::clear()
{
    state_ = State::Unknown;
    doc_ = Document{};
    stamp_ = Stamp{};
    racy_ = false;
    swept_ = false;
}

void DiskCache::setEmpty(State s)
{
    // The document is replaced only when it holds something, so repeated calls on a missing file
    // cost nothing.
    if (state_ == State::Loaded || !doc_.raw.isEmpty() || !doc_.sections.empty()) doc_ = Document{};
    state_ = s;
    stamp_ = Stamp{};
    racy_ = false;
}

void DiskCache::refresh(const QByteArray& path)
{
    if (path.isEmpty()) return setEmpty(State::Missing);
    const timespec now = coarseNow();
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return setEmpty(errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable);
    if (!S_ISREG(st.st_mode)) return setEmpty(State::Unreadable);
    auto stampOf = [](const struct stat& s) {
        return Stamp{s.st_dev, s.st_ino, s.st_size, s.st_mtim.tv_sec, s.st_mtim.tv_nsec, s.st_ctim.tv_sec,
                     s.st_ctim.tv_nsec};
    };
    // Racy means the last read may have fallen in the same clock tick as a change, so the stamp
    // alone cannot be trusted and the file is read again.
    if (state_ == State::Loaded && !racy_ && stampOf(st) == stamp_) return;

    // O_NONBLOCK: should something else than a plain file appear at the path meanwhile, do not hang on it.
    const int fd = openRetry(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return setEmpty(errno == ENOENT ? State::Missing : State::Unreadable);
    struct stat fst {};
    if (::fstat(fd, &fst) != 0 || !S_ISREG(fst.st_mode) || fst.st_size > kMaxFileSize) {
        ::close(fd);
        return setEmpty(State::Unreadable);
    }
    QByteArray bytes;
    // Sized from fstat, then grown by 4096 bytes at a time if the file grows while being read, up
    // to kMaxFileSize.
    bytes.resize(qsizetype(fst.st_size));
    qsizetype got = 0;
    bool failed = false;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() >= kMaxFileSize) { // grew past the limit while being read
                failed = true;
                break;
            }
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (r < 0) {
            if (errno == EINTR) continue;
            failed = true;
            break;
        }
        if (r == 0) break;
        got += r;
    }
    ::close(fd);
    if (failed) return setEmpty(State::Unreadable);
    bytes.resize(got);

    const Stamp stamp = stampOf(fst);
    // Example: a file modified at 10.500 s and read when the coarse clock says 10.500 s is racy
    // and read again next time; one modified at 10.400 s is not.
    racy_ = !before(fst.st_mtim.tv_sec, fst.st_mtim.tv_nsec, now);
    // Same bytes as already parsed: only the stamp is updated, and no parse is counted.
    if (state_ == State::Loaded && bytes == doc_.raw) {
        stamp_ = stamp;
        return;
    }
    doc_ = Document::parse(bytes);
    ++parses_;
    stamp_ = stamp;
    state_ = State::Loaded;
}

const Document& DiskCache::current(const QByteArray& path)
{
    refresh(path);
    return doc_;
}

const Document* DiskCache::forWriting(const QByteArray& path)
{
    refresh(path);
    // A missing file gives an empty document to write into; an unreadable one gives null.
    return state_ == State::Unreadable ? nullptr : &doc_;
}

bool DiskCache::write(const QByteArray& path, const QByteArray& bytes)
{
    if (!swept_) {
        swept_ = true;
        sweepStaleTemporaries(path);
    }
    if (!writeFileAtomically(path, bytes)) {
        // The disk is as it was; the next call reads it again.
        state_ = State::Unknown;
        return false;
    }
    struct stat st {};
    // Written, but the path cannot be confirmed as a regular file, so the cache is dropped and the
    // next call reads the disk.
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        state_ = State::Unknown;
        return true;
    }
    doc_ = Document::parse(bytes);
    ++parses_;
    stamp_ = Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec,
                   st.st_ctim.tv_nsec};
    racy_ = true; // written within the current tick
    state_ = State::Loaded;
    return true;
}

bool writeFileAtomically(const QByteArray& path, const QByteArray& bytes)
{
    if (path.isEmpty() || path.endsWith('/')) return false;
    QByteArray target = path;
    struct stat lst {};
    // A symbolic link is followed so that the rename replaces the file it points to and the link
    // itself stays.
    if (::lstat(path.constData(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(path.constData(), nullptr);
        if (!real) return false; // a link to nowhere: leave it alone
        target = real;
        std::free(real);
    }
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray base = slash < 0 ? target : target.mid(slash + 1);

    struct stat dst {};
    if (::stat(dir.constData(), &dst) != 0 || !S_ISDIR(dst.st_mode) || (dst.st_mode & 0222) == 0) return false;
    struct stat tst {};
    const bool exists = ::stat(target.constData(), &tst) == 0;
    if (exists) {
        if (!S_ISREG(tst.st_mode) || (tst.st_mode & 0222) == 0 || ::access(target.constData(), W_OK) != 0)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }

    QByteArray tmp;
    int fd = -1;
    // O_EXCL makes a name already taken fail with EEXIST, which moves on to the next counter
    // value, for at most 100 tries.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir + '/' + tempPrefix(base) + QByteArray::number(qint64(::getpid())) + '-'
            + QByteArray::number(tempCounter.fetch_add(1));
        fd = openRetry(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                       exists ? (tst.st_mode & 0777) : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    if (exists) {
        // The replacement keeps the old file's owner, group and mode; a failed chown is ignored, a
        // failed chmod fails the write.
        if (tst.st_uid != ::geteuid() || tst.st_gid != ::getegid()) (void)!::fchown(fd, tst.st_uid, tst.st_gid);
        ok = ::fchmod(fd, tst.st_mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes.constData(), bytes.size());
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // rename replaces the target in one step, so readers see either the old or the new contents.
    ok = ok && ::rename(tmp.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const int dfd = openRetry(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace station::ini
