#include "play_engine.h"
#include "core/convert/convert.h"
#include "core/store/store.h"
#include <algorithm>
#include <limits>
#include <utility>

namespace station::playlist {

namespace {
const QString kPlaylist = QStringLiteral("Playlist");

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
        if (!e) return;
        entries.selectOnly(r);
        ctx_.mainPlay(e->path);
    } else {
        // Entries whose file is missing are passed over; one whole round without an existing file plays nothing.
        for (int tried = 0;; ++tried) {
            PlayIndex = PlayIndex + 1;
            if (PlayIndex > count) PlayIndex = 1;
            const PlaylistEntry* e = entries.row(PlayIndex);
            if (!e) return;
            entries.selectOnly(PlayIndex);
            if (ctx_.fileExists(e->path)) {
                ctx_.mainPlay(e->path);
                break;
            }
            if (tried + 1 >= count) break;
        }
    }
    writeSetting(QStringLiteral("LastIndex"), QString::number(PlayIndex - 1));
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
    if (ctx_.options.preview) {
        ctx_.preview.setUrl(e->path);
    } else if (ctx_.fileExists(e->path)) {
        ctx_.mainPlay(e->path);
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
        if (e && ctx_.fileExists(e->path)) {
            ctx_.listPlay.selectOnly(PlayIndex);
            ctx_.mainPlay(e->path, position);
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
