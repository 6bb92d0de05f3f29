/*
 * Two periodic checks that each use a SecondWatch, so that every wall-clock second is handled
 * once. TimeSchedule ticks every second, starts the ListPlay entry whose start-time text equals
 * that second and blinks a lamp. DaySchedule ticks every 100 ms but reads the wall clock only when
 * a new second may have begun; it looks the date and time up among the Schedule.ini keys and binds
 * and loads that playlist. Both arm their watch when built and when switched on from off, so
 * seconds before that are never replayed.
 */
#include "schedules.h"
#include "core/convert/convert.h"
#include "core/store/store.h"
#include "platform/platform.h"

namespace station::playlist {

// ---- time schedule ----

TimeSchedule::TimeSchedule(ManagerContext& ctx) : ctx_(ctx)
{
    timer_ = ctx.clock.makeTimer(1000, [this] { TimerFind_Timer(); }, true);
    watch_.arm(ctx.clock.now());
}

TimeSchedule::~TimeSchedule() = default;

void TimeSchedule::setEnabled(bool on)
{
    // Re-arming only when switched on from off keeps a timer that was off for a while from
    // catching up the seconds it missed.
    if (on && !timer_->isEnabled()) watch_.arm(ctx_.clock.now());
    timer_->setEnabled(on);
    if (!on && onLamp) onLamp(kWhite);
}

void TimeSchedule::lookAt(const QDateTime& second)
{
    // findItem returns a 1-based row, or 0 when no entry starts at this second.
    const int number = ctx_.listPlay.findItem(convert::startTimeText(second.time()));
    if (number == 0) return;
    // No test that the file is there: a missing one is handed to the output as it is, unless the station's folder
    // has moved and the file lies in its new place.
    const QString stored = ctx_.listPlay.row(number)->path;
    // An empty result means no moved file was found, and the stored path is used.
    const QString file = ctx_.stationFile(stored);
    ctx_.mainPlay(file.isEmpty() ? stored : file);
}

void TimeSchedule::TimerFind_Timer()
{
    watch_.visit(ctx_.clock.now(), [this](const QDateTime& s) { lookAt(s); });
    // The lamp turns red and white on alternate ticks.
    LampOn = !LampOn;
    if (onLamp) onLamp(LampOn ? kRed : kWhite);
}

// ---- day schedule ----

DaySchedule::DaySchedule(ManagerContext& ctx) : ctx_(ctx)
{
    timer_ = ctx.clock.makeTimer(100, [this] { TimerDay_Timer(); }, true);
    watch_.arm(ctx.clock.now());
}

DaySchedule::~DaySchedule() = default;

void DaySchedule::LoadScheduleList()
{
    // Binds IniSchedule before reading it; the selection is reset because the old row numbers no
    // longer hold.
    OpenSchedule();
    IniFile& ini = IniSchedule();
    rows_.clear();
    index_.clear();
    selected = 0;
    const QList<QStringList> table = ini.sectionTable({QStringLiteral("PlaylistName")});
    rows_.reserve(table.size());
    for (const QStringList& r : table) {
        // Sections without exactly a name and one value are left out.
        if (r.size() != 2) continue;
        rows_.push_back({r[0], r[1]});
        // The row number stored is 1-based (the size after the push, so the third row gets 3);
        // with a duplicated key the first row wins.
        if (!index_.contains(r[0])) index_.insert(r[0], int(rows_.size()));
    }
    if (onRowsChanged) onRowsChanged();
}

int DaySchedule::find(const QString& key) const { return index_.value(key, 0); }

void DaySchedule::select(int row)
{
    selected = row;
    if (onSelectionChanged) onSelectionChanged();
}

int DaySchedule::findItem(const QString& key)
{
    const int row = find(key);
    // A key that is not listed leaves the selection and the focus as they were.
    if (row == 0) return 0;
    select(row);
    if (focusList) focusList();
    return row;
}

void DaySchedule::setEnabled(bool on)
{
    if (on && !timer_->isEnabled()) watch_.arm(ctx_.clock.now());
    timer_->setEnabled(on);
}

void DaySchedule::lookAt(const QDateTime& second)
{
    const int row = findItem(convert::scheduleKey(second.date(), second.time()));
    if (row == 0) return;
    // Rows are 1-based, so row 1 is rows_[0].
    const QString name = rows_[row - 1].playlist;
    // The name must be a plain file name of an existing playlist before anything is bound.
    if (isPlainFileName(name) && ctx_.fileExists(playlistFolder() + QLatin1Char('/') + name)) {
        bindPlaylist(ctx_, name);
        LoadPlaylistItems(ctx_);
        // Stored so that the next start loads this playlist too.
        IniSett().WriteValue(QStringLiteral("Playlist"), QStringLiteral("LastPlaylist"), name);
        platform().dialogs().noticeGood(name);
    } else {
        // The day schedule's timer finds this: a notice, so the programme goes on without anyone answering.
        platform().dialogs().notice(QStringLiteral("Playlist file not found"), name, MsgIcon::None,
                                    QStringLiteral("Error"));
    }
}

void DaySchedule::TimerDay_Timer()
{
    const qint64 elapsed = ctx_.clock.elapsedMicros();
    // After a visit at msec 300, the next second begins 700000 µs later on the monotonic clock, so
    // the ticks within that time return here without reading the wall clock.
    if (!watch_.mayBeDue(elapsed)) return;
    watch_.visit(ctx_.clock.now(), elapsed, [this](const QDateTime& s) { lookAt(s); });
}

void DaySchedule::addSchedule(const QDate& date, const QTime& time, const QString& playlistText)
{
    const QString key = convert::scheduleKey(date, time);
    Dialogs& d = platform().dialogs();
    const QString title = QStringLiteral("Schedule manager");
    // The combo's placeholder text means that no playlist was chosen.
    if (playlistText == QLatin1String("Select playlist")) {
        d.msgBox(QStringLiteral("Please select a playlist name"), MsgButtons::OK, MsgIcon::None, title);
        if (focusPlaylistCombo) focusPlaylistCombo();
        return;
    }
    // A key that is already listed is also selected and shown before the message.
    if (findItem(key)) {
        d.msgBox(key + QStringLiteral(" already allocated as schedule date, please chose a different schedule date"),
                 MsgButtons::OK, MsgIcon::None, title);
        return;
    }
    IniSchedule().Sections().Add(key);
    IniSchedule().WriteValue(key, QStringLiteral("PlaylistName"), playlistText);
    LoadScheduleList();
}

void DaySchedule::removeSchedule()
{
    // Binds the schedule file before the question, so the removal acts on Schedule.ini.
    OpenSchedule();
    if (platform().dialogs().msgBox(QStringLiteral("Are You Sure you wnat to Delete this Schedule?"), MsgButtons::YesNo,
                                    MsgIcon::None, QStringLiteral("DELETE"))
        != MsgAnswer::Yes)
        return;
    // The question comes first; without a selected row there is no section to name, so only the list is read again.
    if (selected >= 1 && selected <= int(rows_.size())) IniSchedule().Sections().Remove(rows_[selected - 1].key);
    LoadScheduleList();
}

} // namespace station::playlist
