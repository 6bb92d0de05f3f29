#pragma once
// The playlist editor of the manager: the play folder, the entry being added with its duration and end time, the
// moves and removal of entries, and the playlist files themselves.
#include "manager_context.h"
#include <QStringList>
#include <QTime>
#include <memory>

namespace station::playlist {

class PlaylistEditor {
public:
    explicit PlaylistEditor(ManagerContext& ctx);
    ~PlaylistEditor();

    // The editor's fields as the window shows them; the window writes the operator's edits back here.
    QString txtPath, txtFileName, txtDuration, txtEndTime;
    QTime TP = QTime(0, 0, 0);                    // "Play time:"
    bool btnAddEnabled = false;
    QStringList cmbPlaylistItems;                 // the list of cmbPlaylist
    std::function<void()> onFieldsChanged;        // any of the above changed
    QWidget* owner = nullptr;                     // owner of the folder dialog

    void btnBrows_Click();                        // choose the play folder
    void btnLoadFolder_Click();                   // choose the quick-play folder
    void chooseFile();                            // a click on FileList while folder play is off
    void TP_Change(const QTime& t);
    void TimerGetDuration_Timer();
    Timer& timerGetDuration() { return *timerGetDuration_; }

    void btnAdd_Click();
    void move(EntryList::Move how);               // "Go up", "Go down", "Go top", "Go bottom"
    void cmdRemove_Click();
    void FilePlaylist_Click();                    // load the chosen playlist file
    void btnCreateList_Click();
    void btnDeletePlaylist_Click();
    void ThemedButton1_Click();                   // "Set selected playlist to play"
    void LoadPlaylistToCmb();

    // Loads the playlist file name into ListPlay and shows its title on the group box.
    void loadPlaylist(const QString& name);

private:
    void fieldsChanged();
    void showDuration();
    bool saveLoaded();
    ManagerContext& ctx_;
    std::unique_ptr<Timer> timerGetDuration_;
};

} // namespace station::playlist
