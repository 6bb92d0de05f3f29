#pragma once
// Files that are not regular files, for the readers that must refuse them without blocking: a FIFO, a listening
// socket, and a guard that frees a reader stuck opening a FIFO so that a faulty reader fails its test instead of
// hanging it.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace station::testing {

// Makes a FIFO at path; false when it cannot be made.
bool makeFifo(const QString& path);

// A path that names no file the station can show, of one kind each: missing, empty, a FIFO, a device (/dev/zero)
// and a folder. Made in `folder` with names ending in `suffix` (".jpg", ".swf"...); the device is the system's.
struct BadFile {
    const char* kind;
    QString path;
};
std::vector<BadFile> makeBadFiles(const QString& folder, const QString& suffix);

// A Unix socket bound at path, removed with the object.
class SocketFile {
public:
    explicit SocketFile(const QString& path);
    ~SocketFile();
    bool ok() const { return fd_ >= 0; }

private:
    QString path_;
    int fd_ = -1;
};

// While it lives, watches a FIFO: if a reader is still blocked opening it after `patience`, it opens the writing
// end once (which lets the reader's open return) and remembers that it had to.
class FifoRescue {
public:
    FifoRescue(const QString& fifo, std::chrono::milliseconds patience = std::chrono::seconds(3));
    ~FifoRescue();
    bool rescued() const { return rescued_; }

private:
    QString fifo_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> rescued_{false};
    std::thread watcher_;
};

} // namespace station::testing
