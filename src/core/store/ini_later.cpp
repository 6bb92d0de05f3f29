/*
 * Queues store values and writes them to disk on one worker thread, in the order given. put merges
 * values by file path and by section and key compared without regard to case, and starts the
 * thread on first use. run moves the front entry into writing, drops the mutex and writes it under
 * the shared file lock. waiting lets reads see a value that is queued or in flight, and forget
 * drops queued values and marks the one in flight superseded; flush, hold and the destructor work
 * through the two condition variables.
 */
#include "core/store/ini_later.h"
#include "core/store/ini_disk.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

namespace station::ini {

namespace {
struct Entry {
    QByteArray path;
    QString section, key, value;
    bool same(const QByteArray& p, const QString& s, const QString& k) const
    {
        return path == p && section.compare(s, Qt::CaseInsensitive) == 0 && key.compare(k, Qt::CaseInsensitive) == 0;
    }
};
} // namespace

struct LaterWrites::Impl {
    mutable std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Entry> queue;
    std::optional<Entry> writing;    // taken from the queue, not yet on disk
    bool superseded = false;         // a direct write of its key came first: it is not written
    std::atomic<int> pending{0};     // queue plus writing: reads skip the lock while it is 0
    bool held = false, quitting = false;
    int written = 0;
    std::thread thread;

    // The count is the queue length plus one for an entry in flight: two queued and one being
    // written give 3.
    void count() { pending = int(queue.size()) + (writing ? 1 : 0); }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            // Sleeps while held or idle; quitting wakes it even when held, so the destructor can
            // end it.
            wake.wait(lock, [&] { return quitting || (!held && !queue.empty()); });
            // Quitting with entries left keeps looping, so every queued value is written before
            // the thread returns.
            if (queue.empty()) return;   // quitting with nothing left
            writing = std::move(queue.front());
            queue.pop_front();
            count();
            superseded = false;
            // A copy, so the disk work below runs without the mutex while waiting and forget still
            // read the slot under it.
            const Entry e = *writing;
            lock.unlock();
            write(e);
            lock.lock();
            writing.reset();
            superseded = false;
            ++written;
            count();
            done.notify_all();
        }
    }

    void write(const Entry& e)
    {
        // The superseded check comes after taking the file lock, so a forget that lands before
        // this thread gets the file lock stops the write.
        std::lock_guard file(fileLock());
        {
            std::lock_guard lock(mutex);
            if (superseded) return;
        }
        // A value that cannot be written is lost, as a direct write's is, and said as a direct write's failure is.
        DiskCache cache;
        const Document* doc = cache.forWriting(e.path);
        if (!doc) {
            reportWriteFailure(e.path, WriteFailure::Unreadable);
            return;
        }
        const QByteArray out = doc->withValue(e.section, e.key, e.value);
        // Nothing is written when the new bytes equal the current ones and exists() reports the
        // file there; a failed write is reported and the entry still counts as written.
        if ((out != doc->raw || !cache.exists()) && !cache.write(e.path, out))
            reportWriteFailure(e.path, WriteFailure::Unwritable);
    }
};

LaterWrites& LaterWrites::get()
{
    static LaterWrites instance;
    return instance;
}

LaterWrites::LaterWrites() : d(new Impl) {}

LaterWrites::~LaterWrites()
{
    {
        std::lock_guard lock(d->mutex);
        d->quitting = true;
        d->held = false;
    }
    d->wake.notify_all();
    if (d->thread.joinable()) d->thread.join();
    delete d;
}

std::mutex& LaterWrites::fileLock()
{
    static std::mutex m;
    return m;
}

void LaterWrites::put(const QByteArray& path, const QString& section, const QString& key, const QString& value)
{
    {
        std::lock_guard lock(d->mutex);
        bool replaced = false;
        // A value for a key already queued replaces it in its position: with A then B waiting, a
        // new A keeps the order A, B. The entry in flight is not searched, so its key can be
        // queued again behind it.
        for (Entry& e : d->queue)
            if (e.same(path, section, key)) {
                e.value = value;
                replaced = true;
                break;
            }
        if (!replaced) d->queue.push_back(Entry{path, section, key, value});
        d->count();
        // Started with the first value: a process that never writes later (or forks) has no thread.
        if (!d->thread.joinable()) d->thread = std::thread([this] { d->run(); });
    }
    d->wake.notify_one();
}

std::optional<QString> LaterWrites::waiting(const QByteArray& path, const QString& section, const QString& key) const
{
    // Skips the lock when the count reads 0, as it does with nothing queued or in flight.
    if (d->pending.load() == 0) return std::nullopt;
    std::lock_guard lock(d->mutex);
    for (const Entry& e : d->queue)
        if (e.same(path, section, key)) return e.value;
    // A superseded value in flight is hidden, since it will not reach the disk.
    if (d->writing && !d->superseded && d->writing->same(path, section, key)) return d->writing->value;
    return std::nullopt;
}

void LaterWrites::forget(const QByteArray& path, const QString& section, const QString& key)
{
    if (d->pending.load() == 0) return;
    std::lock_guard lock(d->mutex);
    std::erase_if(d->queue, [&](const Entry& e) { return e.same(path, section, key); });
    if (d->writing && d->writing->same(path, section, key)) d->superseded = true;
    d->count();
}

void LaterWrites::flush()
{
    std::unique_lock lock(d->mutex);
    if (d->held) return;   // nothing would be written: not waited for
    d->done.wait(lock, [&] { return d->queue.empty() && !d->writing; });
}

void LaterWrites::drain()
{
    hold(false);
    flush();
}

void LaterWrites::hold(bool on)
{
    {
        std::lock_guard lock(d->mutex);
        d->held = on;
    }
    d->wake.notify_all();
}

int LaterWrites::written() const
{
    std::lock_guard lock(d->mutex);
    return d->written;
}

} // namespace station::ini
