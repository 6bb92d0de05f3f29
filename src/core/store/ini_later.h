#pragma once
// Values that the store writes on a thread of its own, for callers that write often from the user-interface thread
// (the video-ad countdown writes its count every second: a read, two flushes to disk and a rename each time, which
// took up to 35 ms of the interface's time).
//
// The values are written in the order given, each through the store's own atomic write, so a crash leaves every
// file whole. A value given again while the one before it still waits replaces it in its place in the queue: the
// last value wins and a slow disk never builds a backlog. Until a value is on disk, the store's reads of that key
// see it. A direct write of the same key replaces a waiting value; every write of a store file, direct or from the
// thread, takes one lock, so that no two read-modify-writes of a file overlap. A value that cannot be written is
// said on standard error as a direct write's failure is. Whatever ends the process at once drains the queue first.
#include <QByteArray>
#include <QString>
#include <mutex>
#include <optional>

namespace station::ini {

class LaterWrites {
public:
    static LaterWrites& get();
    ~LaterWrites();   // writes what still waits

    void put(const QByteArray& path, const QString& section, const QString& key, const QString& value);
    // The value waiting (or being written) for the key, if any.
    std::optional<QString> waiting(const QByteArray& path, const QString& section, const QString& key) const;
    // A direct write of the key supersedes the value waiting for it.
    void forget(const QByteArray& path, const QString& section, const QString& key);
    // Returns once every value given so far is written (or could not be).
    void flush();
    // The process is about to end: everything waiting is written now, a hold let go, before the call returns.
    void drain();

    // Held, the thread writes nothing until let go (for tests: a disk that is slow right now).
    void hold(bool on);
    // Writes done by the thread so far.
    int written() const;

    // Taken around every read-modify-write of a store file.
    static std::mutex& fileLock();

    struct Impl;

private:
    LaterWrites();
    Impl* d;
};

} // namespace station::ini
