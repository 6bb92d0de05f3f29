/*
 * Builds the non-regular files that the reader tests use, plus a guard for FIFOs. makeBadFiles
 * makes one path of each kind under a folder. SocketFile binds and listens on a Unix socket while
 * it lives. FifoRescue starts a thread in its constructor that waits out the patience unless the
 * destructor sets done_ first; after that it keeps opening the FIFO's write end every 100 ms until
 * it is destroyed.
 */
#include "special_files.h"
#include <QDir>
#include <QFile>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace station::testing {

bool makeFifo(const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

std::vector<BadFile> makeBadFiles(const QString& folder, const QString& suffix)
{
    QDir().mkpath(folder);
    const QString at = folder + QStringLiteral("/bad-");
    QFile empty(at + QStringLiteral("empty") + suffix);
    empty.open(QIODevice::WriteOnly | QIODevice::Truncate);
    makeFifo(at + QStringLiteral("fifo") + suffix);
    QDir().mkpath(at + QStringLiteral("folder") + suffix);
    return {{"missing", at + QStringLiteral("missing") + suffix},
            {"empty", empty.fileName()},
            {"FIFO", at + QStringLiteral("fifo") + suffix},
            {"device", QStringLiteral("/dev/zero")},
            {"folder", at + QStringLiteral("folder") + suffix}};
}

SocketFile::SocketFile(const QString& path) : path_(path)
{
    QByteArray name = QFile::encodeName(path);
    sockaddr_un addr{};
    // The path must fit in sun_path with a terminating zero, which addr{} supplies; a longer path
    // leaves fd_ at -1, so ok() is false.
    if (name.size() >= qsizetype(sizeof addr.sun_path)) return;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, name.constData(), std::size_t(name.size()));
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A failed bind or listen closes the socket, so ok() reports false and the destructor removes
    // no file this object did not make.
    if (fd_ >= 0 && (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 1) != 0)) {
        close(fd_);
        fd_ = -1;
    }
}

SocketFile::~SocketFile()
{
    if (fd_ >= 0) {
        close(fd_);
        QFile::remove(path_);
    }
}

FifoRescue::FifoRescue(const QString& fifo, std::chrono::milliseconds patience) : fifo_(fifo)
{
    watcher_ = std::thread([this, patience] {
        std::unique_lock lock(m_);
        if (cv_.wait_for(lock, patience, [this] { return done_; })) return;
        // Still running: free a blocked open, and keep freeing until the reader is done.
        QByteArray name = QFile::encodeName(fifo_);
        while (!done_) {
            // O_NONBLOCK makes the open fail at once while no reader waits, so the watcher never
            // blocks itself; a success means a reader was stuck and is now freed.
            int fd = open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                rescued_ = true;
                close(fd);
            }
            // The wait releases the mutex, so the destructor can set done_ and wake the thread
            // within the 100 ms.
            cv_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    });
}

FifoRescue::~FifoRescue()
{
    {
        std::lock_guard lock(m_);
        // done_ is set under the lock so that the watcher cannot check it and then miss the
        // notify; the join waits until the thread has returned.
        done_ = true;
    }
    cv_.notify_all();
    watcher_.join();
}

} // namespace station::testing
