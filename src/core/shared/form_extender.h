#pragma once
// FormExtender: keeps a window on top of the others and records its position in a file of its own, so that the
// window comes back where the operator left it after a restart.
//
// The record is INI text, one section per window name with the keys Left, Top, Width and Height in twips (Left and
// Top of the frame; Width and Height of the client area, so that restoring never grows a window by its frame).
// Setting RecordFile restores the recorded position at once; afterwards every move or resize is recorded half a
// second after it settles (a drag writes once), and at once when the window is hidden or the extender goes.
// A recorded position that lies on no monitor any more is not restored; a window stays where it is then.
#include "platform/clock.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace station {

class FormExtender : public QObject {
public:
    // name: the window's section in the record file; the window's object name or class name when empty.
    explicit FormExtender(QWidget* window, QString name = {});
    ~FormExtender() override;

    bool OnTop() const { return onTop_; }
    void SetOnTop(bool on);
    QString RecordFile() const { return file_; }
    void SetRecordFile(const QString& path);
    bool RecordPosition() const { return record_; }
    void SetRecordPosition(bool on) { record_ = on; }
    QString Name() const { return name_; }

    void Restore();   // applies the record now (nothing when there is none)
    void Save();      // records the position now

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void scheduleSave();
    void flush();
    QPointer<QWidget> window_;
    QString name_, file_;
    bool onTop_ = false, record_ = true, restoring_ = false, pending_ = false;
    std::unique_ptr<Timer> saveTimer_;
};

} // namespace station
