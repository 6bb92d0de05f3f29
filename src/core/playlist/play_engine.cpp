#include "play_engine.h"
#include "core/convert/convert.h"
#include "core/store/store.h"

namespace station::playlist {

namespace {
const QString kPlaylist = QStringLiteral("Playlist");

int storedWhole(const QString& text) { return int(convert::roundHalfEven(convert::leadingNumber(text))); }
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
        ctx_.mainPlay(path);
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
    if (ctx_.options.folderPlay) {
        FolderIndex = storedWhole(IniSett().ReadValue(kPlaylist, QStringLiteral("LastPlayFolder"), {}));
        ctx_.fileList.setListIndex(FolderIndex);
    } else {
        PlayIndex = storedWhole(IniSett().ReadValue(kPlaylist, QStringLiteral("LastPlaySchdule"), {}));
        if (const PlaylistEntry* e = ctx_.listPlay.row(PlayIndex)) {
            ctx_.listPlay.selectOnly(PlayIndex);
            ctx_.mainPlay(e->path);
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
    timer5_->setEnabled(false);
    if (!resumed_) return;
    const QString key = ctx_.options.folderPlay ? QStringLiteral("LastPosition") : QStringLiteral("LastPositionSchdule");
    const int position = storedWhole(IniSett().ReadValue(kPlaylist, key, {}));
    if (MediaPlayer* p = ctx_.outputPlayer()) p->setCurrentPosition(position);
}

void PlayEngine::SldPlayer_MouseUp(int value)
{
    if (MediaPlayer* p = ctx_.outputPlayer()) p->setCurrentPosition(value);
}

} // namespace station::playlist
