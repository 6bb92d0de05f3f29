#pragma once
// The two clocks of the manager: the time schedule starts the entry whose start time is the current second, the day
// schedule loads another playlist at a stored date and time (Schedule.ini).
#include "manager_context.h"
#include <QColor>
#include <QDate>
#include <QHash>
#include <QTime>
#include <memory>

namespace station::playlist {

// Which seconds of the wall clock a periodic check still has to look at. Each second is looked at once, however
// often the timer ticks within it; a tick that comes late looks at the seconds it missed (up to kMaxCatchUp of
// them), so a late timer loses nothing; a larger jump of the clock, forwards or back, looks at the current second
// only and replays nothing. A small step back waits until the clock is past the seconds already looked at.
class SecondWatch {
public:
    static constexpr int kMaxCatchUp = 5;   // missed seconds a late tick still looks at
    // Calls look(second) for every second due at now, oldest first. The seconds are marked as looked at before the
    // first call, so a handler that runs a modal loop is not asked about the same second again.
    template <class F>
    void visit(const QDateTime& now, F&& look)
    {
        visit(now, -1, std::forward<F>(look));
    }
    // The same, remembering when (on the monotonic clock) the next second begins, so that mayBeDue can spare a
    // frequent timer reading the wall clock again within the same second. A change of the wall clock is then seen
    // at the next second boundary.
    template <class F>
    void visit(const QDateTime& now, qint64 elapsedMicros, F&& look)
    {
        if (elapsedMicros >= 0) nextMicros_ = elapsedMicros + qint64(1000 - now.time().msec()) * 1000;
        const qint64 s = now.toSecsSinceEpoch();
        qint64 from = s;
        if (valid_) {
            // A second already looked at is not looked at again, also when the clock steps back a little.
            if (s <= last_ && last_ - s <= kMaxCatchUp) return;
            if (s > last_ && s - last_ - 1 <= kMaxCatchUp) from = last_ + 1;
        }
        valid_ = true;
        last_ = s;
        for (qint64 t = from; t <= s; ++t) look(t == s ? now : QDateTime::fromSecsSinceEpoch(t));
    }
    bool mayBeDue(qint64 elapsedMicros) const { return elapsedMicros >= nextMicros_; }
    // From now on: the current second is the first one due.
    void arm(const QDateTime& now)
    {
        valid_ = true;
        last_ = now.toSecsSinceEpoch() - 1;
        nextMicros_ = 0;
    }

private:
    bool valid_ = false;
    qint64 last_ = 0;
    qint64 nextMicros_ = 0;
};

class TimeSchedule {
public:
    explicit TimeSchedule(ManagerContext& ctx);
    ~TimeSchedule();

    bool LampOn = false;
    static inline const QColor kRed = QColor(255, 0, 0), kWhite = QColor(255, 255, 255);

    void setEnabled(bool on);            // chkTime: TimerFind on or off (off turns the lamp white)
    void TimerFind_Timer();
    Timer& timerFind() { return *timer_; }

    std::function<void(const QColor&)> onLamp;   // PicTimeOn's colour

private:
    void lookAt(const QDateTime& second);
    ManagerContext& ctx_;
    std::unique_ptr<Timer> timer_;
    SecondWatch watch_;
};

// One row of ListSchedule: a section of Schedule.ini.
struct ScheduleRow {
    QString key;        // "Date & Time": date text, "-", start-time text
    QString playlist;   // "Play list": PlaylistName
};

class DaySchedule {
public:
    explicit DaySchedule(ManagerContext& ctx);
    ~DaySchedule();

    // Binds IniSchedule to Schedule.ini and lists its switches in file order.
    void LoadScheduleList();
    const std::vector<ScheduleRow>& rows() const { return rows_; }
    int find(const QString& key) const;           // 1-based row, 0 when none
    // FindListItem on ListSchedule: the row becomes the selected one, is shown and the list takes the focus.
    int findItem(const QString& key);
    int selected = 0;                             // 1-based selected row of ListSchedule, 0 when none

    void setEnabled(bool on);                     // chkDaySchedule: TimerDay on or off
    void TimerDay_Timer();
    Timer& timerDay() { return *timer_; }

    // "Add schedule" with the pickers' values and the combo's text; "&Remove" of the selected switch.
    void addSchedule(const QDate& date, const QTime& time, const QString& playlistText);
    void removeSchedule();

    std::function<void()> onRowsChanged;
    std::function<void()> onSelectionChanged;
    std::function<void()> focusPlaylistCombo;
    std::function<void()> focusList;              // ListSchedule takes the keyboard focus

private:
    void select(int row);
    void lookAt(const QDateTime& second);
    ManagerContext& ctx_;
    std::unique_ptr<Timer> timer_;
    SecondWatch watch_;
    std::vector<ScheduleRow> rows_;
    QHash<QString, int> index_;
};

} // namespace station::playlist
