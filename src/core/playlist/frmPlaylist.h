#pragma once
// frmPlaylist ("Playlist manager"): the window of the play engine, the playlist editor and the two schedules.
// One instance (Forms::get<frmPlaylist>()); closing it only hides it, and its timers and the engine keep working.
// The rules live in playlist::PlaylistManager; this window builds the controls (frmPlaylist_layout.cpp), mirrors the
// manager's lists and fields into them and hands the operator's actions back (frmPlaylist.cpp).
#include "core/playlist/playlist_manager.h"
#include "platform/clock.h"
#include "platform/qt/controls.h"
#include "platform/media_player.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace station {

class FormExtender;

class frmPlaylist : public QWidget {
public:
    frmPlaylist();
    ~frmPlaylist() override;

    void Form_Load();
    void Form_Unload(int& cancel);      // refused: the window hides and stays loaded

    // --- Offered to the other windows ---------------------------------------------------------------------------
    void PlayNext();
    void LoadConfig();
    void LoadPlaylistToCmb();
    playlist::PlaylistManager& manager() { return *manager_; }
    Timer& Timer4() { return manager_->engine.timer4(); }

    // --- Controls -------------------------------------------------------------------------------------------------
    // Editor (group without caption)
    QGroupBox* fraEditor = nullptr;
    FileListBox* FileList = nullptr;
    FileListBox* FilePlaylist = nullptr;
    QLineEdit *txtPath = nullptr, *txtFileName = nullptr, *txtDuration = nullptr, *txtEndTime = nullptr;
    DTTimePicker* TP = nullptr;
    QPushButton *btnBrows = nullptr, *btnAdd = nullptr, *btnCreateList = nullptr, *btnDeletePlaylist = nullptr,
                *ThemedButton1 = nullptr;
    // "Option"
    QGroupBox* fraOption = nullptr;
    QCheckBox *chkRendomPlay = nullptr, *chkFolderPlay = nullptr, *chkTime = nullptr, *chkDaySchedule = nullptr,
              *chkLastPlay = nullptr, *chkPreview = nullptr, *chkOneAfterAnother = nullptr;
    // "Playlist" (the group box is named frmPlaylist)
    QGroupBox* fraPlaylist = nullptr;
    ListView* ListPlay = nullptr;
    Slider* SldPlayer = nullptr;
    QPushButton *btnUp = nullptr, *btnDown = nullptr, *btnMostUp = nullptr, *btnMostDown = nullptr,
                *cmdRemove = nullptr;
    QWidget* PicTimeOn = nullptr;
    QLabel* lblTime = nullptr;
    // "Preview"
    QGroupBox* fraPreview = nullptr;
    std::unique_ptr<MediaPlayer> Player;
    // "Day schedule"
    QGroupBox* fraDaySchedule = nullptr;
    ListView* ListSchedule = nullptr;
    QComboBox* cmbPlaylist = nullptr;
    DTDatePicker* dpSDate = nullptr;
    DTTimePicker* dpSTime = nullptr;
    QPushButton *vkCommand2 = nullptr, *vkCommand3 = nullptr;
    // "Quick play" and Command3: beyond the right edge of the client area
    QGroupBox* fraQuickPlay = nullptr;
    QCheckBox* ChkQuickPlay = nullptr;
    QPushButton *btnLoadFolder = nullptr, *Command3 = nullptr;
    FileListBox* FileQuick = nullptr;

    std::unique_ptr<Timer> Timer1;      // caption clock
    std::unique_ptr<FormExtender> win;  // records the window's position

    QCheckBox* optionBox(playlist::Option o) const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildDesign();                 // frmPlaylist_layout.cpp
    void wireHandlers();
    void Timer1_Timer();
    void showRows();
    void showSelection();
    void takeSelection();
    void showSchedules();
    void showFields();
    void showOptions();
    void setLamp(const QColor& c);

    std::unique_ptr<playlist::FileListing> fileListing_, playlistListing_, quickListing_;
    std::unique_ptr<playlist::PlaylistManager> manager_;
    bool mirroring_ = false;            // the window is showing the manager's state: no handler runs
};

} // namespace station
