#include "play_engine.h"
#include "core/convert/convert.h"
#include "core/store/store.h"
#include "playlist_file.h"
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <limits>
#include <utility>

namespace station::playlist {

namespace {
const QString kPlaylist = QStringLiteral("Playlist");
const QString kNothingToPlay = QStringLiteral("Nothing to play");

// A stored number read back whole; a hand-typed huge one is held to the range of whole numbers instead of wrapping
// round to some other entry.
int storedWhole(const QString& text)
{
    const long long v = convert::roundHalfEven(convert::leadingNumber(text));
    return int(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
} // namespace

PlayEngine::PlayEngine(ManagerContext& ctx) : ctx_(ctx)
{
    timer3_ = ctx.clock.makeTimer(1000, [this] { mirrorPosition(); }, true);
    timer4_ = ctx.clock.makeTimer(1000, [this] { Timer4_Timer(); }, false);
    timer5_ = ctx.clock.makeTimer(500, [this] { Timer5_Timer(); }, true);
}

PlayEngine::~PlayEngine() = default;

void PlayEngine::writeSetting(const QString& key, const QString& value) { IniSett().WriteValue(kPlaylist, key, value); }

void PlayEngine::PlayNext()
{
    if (ctx_.options.folderPlay)
        PlayNextFolder();
    else
        PlayNextSchdule();
}

void PlayEngine::PlayNextFolder()
{
    FileListing& list = ctx_.fileList;
    list.refresh();
    const int count = list.listCount();
    if (count == 0) {
        tellEmptyFolder();
        return;
    }
    if (ctx_.options.randomPlay) {
        const int r = ctx_.randomNumber(1, count);
        list.setListIndex(r - 1);
    } else {
        FolderIndex = FolderIndex + 1;
        if (FolderIndex >= count) FolderIndex = 0;
        list.setListIndex(FolderIndex);
    }
    if (list.listIndex() >= 0) writeSetting(QStringLiteral("LastIndex"), QString::number(list.listIndex()));
}

void PlayEngine::PlayNextSchdule()
{
    EntryList& entries = ctx_.listPlay;
    const int count = entries.count();
    if (ctx_.options.randomPlay) {
        const int r = ctx_.randomNumber(1, count);
        const PlaylistEntry* e = entries.row(r);
        if (!e) {
            tellNothingPlayable();
            return;
        }
        entries.selectOnly(r);
        const QString file = ctx_.stationFile(e->path);
        // A missing file is handed to the output as it is; when no entry at all can play, that is told.
        if (file.isEmpty() && !anyEntryPlayable()) tellNothingPlayable();
        playEntry(file.isEmpty() ? e->path : file);
    } else {
        // Entries whose file is missing are passed over; one whole round without an existing file plays nothing.
        for (int tried = 0;; ++tried) {
            PlayIndex = PlayIndex + 1;
            if (PlayIndex > count) PlayIndex = 1;
            const PlaylistEntry* e = entries.row(PlayIndex);
            if (!e) {
                tellNothingPlayable();
                return;
            }
            entries.selectOnly(PlayIndex);
            if (const QString file = ctx_.stationFile(e->path); !file.isEmpty()) {
                playEntry(file);
                break;
            }
            if (tried + 1 >= count) {
                tellNothingPlayable();
                break;
            }
        }
    }
    writeSetting(QStringLiteral("LastIndex"), QString::number(PlayIndex - 1));
}

void PlayEngine::playEntry(const QString& file, double startSeconds)
{
    if (ctx_.dialogs && ctx_.fileExists(file)) ctx_.dialogs->noticeGood(playlistSubject());
    ctx_.mainPlay(file, startSeconds);
}

bool PlayEngine::anyEntryPlayable() const
{
    for (int n = 1; n <= ctx_.listPlay.count(); ++n)
        if (!ctx_.stationFile(ctx_.listPlay.row(n)->path).isEmpty()) return true;
    return false;
}

QString PlayEngine::playlistSubject() const
{
    return ctx_.loadedPlaylist.isEmpty() ? QString() : playlistFolder() + QLatin1Char('/') + ctx_.loadedPlaylist;
}

// The output would stay black: the operator hears which playlist, how many of its files are missing and the first
// of them, once until something of it plays again (or the next day).
void PlayEngine::tellNothingPlayable()
{
    if (!ctx_.dialogs) return;
    const EntryList& entries = ctx_.listPlay;
    QSet<QString> missing;
    QString first;
    for (int n = 1; n <= entries.count(); ++n) {
        const QString& path = entries.row(n)->path;
        if (path.isEmpty()) continue;   // an entry without a file names nothing that could be missing
        if (first.isEmpty()) first = path;
        missing.insert(path);
    }
    QString text;
    if (missing.isEmpty())
        text = QStringLiteral("The playlist has no entry to play.");
    else if (missing.size() == 1)
        text = QStringLiteral("The playlist's file is missing: %1").arg(first);
    else
        text = QStringLiteral("All %1 files of the playlist are missing; the first is %2")
                   .arg(missing.size())
                   .arg(first);
    ctx_.dialogs->notice(text, playlistSubject(), MsgIcon::Exclamation, kNothingToPlay);
}

void PlayEngine::tellEmptyFolder()
{
    if (!ctx_.dialogs) return;
    const QString folder = ctx_.fileList.path();
    const QString text = QFileInfo(folder).isDir() ? QStringLiteral("The play folder holds no file to play.")
                                                   : QStringLiteral("The play folder is missing.");
    ctx_.dialogs->notice(text, folder, MsgIcon::Exclamation, kNothingToPlay);
}

void PlayEngine::folderListClick()
{
    FileListing& list = ctx_.fileList;
    const int index = list.listIndex();
    if (index < 0) return;
    const QString path = list.chosenPath();
    if (ctx_.options.preview) {
        ctx_.preview.setUrl(path);
    } else {
        if (ctx_.dialogs) ctx_.dialogs->noticeGood(list.path());
        ctx_.mainPlay(path, std::exchange(startAt_, 0.0));
        FolderIndex = index;
    }
    writeSetting(QStringLiteral("LastPlayFolder"), QString::number(index));
}

void PlayEngine::ListPlay_Click()
{
    const int number = ctx_.listPlay.current();
    const PlaylistEntry* e = ctx_.listPlay.row(number);
    if (!e) return;
    const QString file = ctx_.stationFile(e->path);
    if (ctx_.options.preview) {
        ctx_.preview.setUrl(file.isEmpty() ? e->path : file);
    } else if (!file.isEmpty()) {
        playEntry(file);
        writeSetting(QStringLiteral("LastPlaySchdule"), QString::number(number));
        // The playlist the entry belongs to: the one the list was loaded from (the playlist file list may show
        // another file, or none, after a day-schedule switch or a restart).
        writeSetting(QStringLiteral("LastPlaylist"), ctx_.loadedPlaylist);
    } else {
        PlayNext();
    }
}

void PlayEngine::PlayNextQuick()
{
    FileListing& list = ctx_.fileQuick;
    if (QuickIndex >= list.listCount()) QuickIndex = 0;
    QuickIndex = QuickIndex + 1;
    list.setListIndex(QuickIndex - 1);
    if (list.listIndex() == QuickIndex - 1) ctx_.preview.setUrl(list.chosenPath());
}

void PlayEngine::FileQuick_Click()
{
    if (ctx_.options.preview && ctx_.fileQuick.listIndex() >= 0) QuickIndex = ctx_.fileQuick.listIndex() + 1;
}

void PlayEngine::resume()
{
    resumed_ = IniSett().ReadValue(kPlaylist, QStringLiteral("LastPlay"), {}) == QLatin1String("1");
    if (!resumed_) return;
    // The stored item opens at its stored position, so that viewers never see its opening before a jump. When the
    // stored place names nothing that can play (a hand-edited number, a deleted file, an entry without a path),
    // the next playable item plays from its start instead: a restart never leaves the channel without a picture.
    const QString positionKey = ctx_.options.folderPlay ? QStringLiteral("LastPosition") : QStringLiteral("LastPositionSchdule");
    const double position = std::max(0, storedWhole(IniSett().ReadValue(kPlaylist, positionKey, {})));
    if (ctx_.options.folderPlay) {
        FileListing& list = ctx_.fileList;
        const int stored = storedWhole(IniSett().ReadValue(kPlaylist, QStringLiteral("LastPlayFolder"), {}));
        const bool inList = stored >= 0 && stored < list.listCount();
        if (inList && ctx_.fileExists(list.path() + QLatin1Char('/') + list.list(stored))) {
            FolderIndex = stored;
            startAt_ = position;
            list.setListIndex(stored);   // runs the folder-list click, which plays it
            startAt_ = 0;
        } else {
            FolderIndex = inList ? stored : -1;
            PlayNextFolder();
        }
    } else {
        const EntryList& entries = ctx_.listPlay;
        PlayIndex = storedWhole(IniSett().ReadValue(kPlaylist, QStringLiteral("LastPlaySchdule"), {}));
        const PlaylistEntry* e = entries.row(PlayIndex);
        const QString file = e ? ctx_.stationFile(e->path) : QString();
        if (!file.isEmpty()) {
            ctx_.listPlay.selectOnly(PlayIndex);
            playEntry(file, position);
        } else {
            if (!e) PlayIndex = 0;
            PlayNextSchdule();
        }
    }
}

void PlayEngine::startPositionTimer() { timer4_->setEnabled(true); }

void PlayEngine::mirrorPosition()
{
    MediaPlayer* p = ctx_.outputPlayer();
    if (!p) return;
    if (onSlider) onSlider(int(convert::roundHalfEven(p->duration())), int(convert::roundHalfEven(p->currentPosition())));
}

void PlayEngine::Timer4_Timer()
{
    mirrorPosition();
    if (!ctx_.options.lastPlay) return;
    MediaPlayer* p = ctx_.outputPlayer();
    const int current = ctx_.listPlay.current();
    if (ctx_.options.folderPlay) {
        if (p) writeSetting(QStringLiteral("LastPosition"), convert::numberText(p->currentPosition()));
        if (current > 0) writeSetting(QStringLiteral("LastIndex"), QString::number(current - 1));
    } else {
        if (p) writeSetting(QStringLiteral("LastPositionSchdule"), convert::numberText(p->currentPosition()));
        if (current > 0) writeSetting(QStringLiteral("LastPlaySchdule"), QString::number(current));
    }
}

void PlayEngine::Timer5_Timer()
{
    // Ends the resume. The resumed item was opened at its stored position already; seeking again here would show
    // its first half second and then jump.
    timer5_->setEnabled(false);
    resumed_ = false;
}

void PlayEngine::SldPlayer_MouseUp(int value)
{
    if (MediaPlayer* p = ctx_.outputPlayer()) p->setCurrentPosition(value);
}

} // namespace station::playlist
