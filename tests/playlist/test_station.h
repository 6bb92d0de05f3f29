#pragma once
// A playlist manager on the fake platform: folder listings over real temporary folders, a fake preview player and a
// stand-in for the output window that plays what MainPlay gets and follows the output window's end-of-item rule.
#include "core/output/end_of_item.h"
#include "core/playlist/playlist_manager.h"
#include "support/fake_platform.h"
#include <QDir>
#include <deque>

namespace station::playlist::testing {

using station::testing::FakeMediaPlayer;
using station::testing::FakePlatform;

// A folder listing as a file list box keeps it: files only, by name without regard to case, ";"-separated patterns.
class TestListing : public FileListing {
public:
    QString path() const override { return path_; }
    void setPath(const QString& folder) override;
    void setPattern(const QString& pattern) override;
    void refresh() override;
    int listCount() const override { return int(files_.size()); }
    QString list(int i) const override { return i >= 0 && i < listCount() ? files_[i] : QString(); }
    int listIndex() const override { return index_; }
    void setListIndex(int i) override;
    std::function<void()> Click;

private:
    QString path_;
    QStringList patterns_ = {QStringLiteral("*")};
    QStringList files_;
    int index_ = -1;
};

struct Station {
    explicit Station(QDateTime start = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    ~Station();

    // Files below the program folder.
    QString file(const QString& sub, const QByteArray& content = "x") { return fp.writeFile(sub, content); }
    void settings(const QString& iniText);             // writes Settings.ini
    // Writes a playlist whose entries are (start, path) pairs, in the layout the program writes.
    QString playlist(const QString& name, const std::vector<std::pair<QString, QString>>& entries);
    void load();                                       // builds the manager and runs its load
    QString setting(const QString& key) const;         // [Playlist] key, read back

    FakeMediaPlayer& out() { return *static_cast<FakeMediaPlayer*>(output.get()); }
    FakeMediaPlayer& preview() { return *static_cast<FakeMediaPlayer*>(previewPlayer.get()); }
    PlayEngine& engine() { return m->engine; }
    ManagerContext& ctx() { return m->ctx; }
    void advanceMs(qint64 ms) { fp.fakeClock.advanceMs(ms); }

    FakePlatform fp;
    TestListing fileList, filePlaylist, fileQuick;
    std::unique_ptr<MediaPlayer> previewPlayer, output;
    std::unique_ptr<Timer> timerMedia;                 // the output window's end-of-item timer
    std::unique_ptr<EndOfItem> endOfItem;              // and its rule
    QStringList played;                                // every MainPlay, in order
    std::vector<QDateTime> playedAt;
    std::deque<int> randoms;                           // scripted draws; none left: the first of the range
    std::vector<std::pair<int, int>> draws;            // (first, count) of every draw
    std::unique_ptr<PlaylistManager> m;
};

} // namespace station::playlist::testing
