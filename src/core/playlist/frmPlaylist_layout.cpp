// The design of the playlist manager: every control with its caption, place and size (twips).
#include "frmPlaylist.h"
#include "core/output/twips_geometry.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace station {

namespace {

using tw::label;
using tw::place;

// Every button is 375 twips high; only its place and width vary.
QPushButton* button(QWidget* parent, const QString& caption, double left, double top, double width)
{
    return place(new QPushButton(caption, parent), left, top, width, 375);
}

// Every check box is 2400 × 255 twips, so two columns fit in the 5100-wide Option group: 120 +
// 2400 and 2580 + 2400.
QCheckBox* check(QWidget* parent, const QString& caption, double left, double top)
{
    return place(new QCheckBox(caption, parent), left, top, 2400, 255);
}

} // namespace

// Each control is placed relative to its group box, not the window. Being Qt children, they are
// deleted with it.
void frmPlaylist::buildDesign()
{
    setWindowTitle(QStringLiteral("Playlist manager"));
    setObjectName(QStringLiteral("frmPlaylist"));
    // The window size is fixed, and the twips are converted separately on each axis.
    setFixedSize(twipsToPixels(12810, tw::perPixelX()), twipsToPixels(8355, tw::perPixelY()));

    // Editor: the play folder, the entry being added, the playlist files.
    fraEditor = place(new QGroupBox(this), 120, 60, 4215, 8175);
    txtPath = place(new QLineEdit(fraEditor), 120, 240, 2895, 315);
    // The path cannot be typed, only set by the program.
    txtPath->setReadOnly(true);
    btnBrows = button(fraEditor, QStringLiteral("&Browse"), 3075, 210, 1020);
    FileList = place(new FileListBox(fraEditor), 120, 630, 3975, 2655);
    label(fraEditor, QStringLiteral("Play time:"), 120, 3405, 1000);
    TP = place(new DTTimePicker(fraEditor), 1200, 3360, 1800, 315);
    TP->SetFormat(QStringLiteral("hh:mm:ss AP"));
    label(fraEditor, QStringLiteral("Duration:"), 120, 3780, 1000);
    txtDuration = place(new QLineEdit(fraEditor), 1200, 3735, 1800, 315);
    label(fraEditor, QStringLiteral("End time"), 120, 4155, 1000);
    txtEndTime = place(new QLineEdit(fraEditor), 1200, 4110, 1800, 315);
    label(fraEditor, QStringLiteral("File name:"), 120, 4530, 1000);
    txtFileName = place(new QLineEdit(fraEditor), 1200, 4485, 2895, 315);
    btnAdd = button(fraEditor, QStringLiteral("Add"), 3075, 3345, 1020);
    // Add starts disabled.
    btnAdd->setEnabled(false);
    label(fraEditor, QStringLiteral("Playlist"), 120, 4950, 1000);
    FilePlaylist = place(new FileListBox(fraEditor), 120, 5220, 3975, 1695);
    // Only files matching *.plt are listed.
    FilePlaylist->SetPattern(QStringLiteral("*.plt"));
    btnCreateList = button(fraEditor, QStringLiteral("Add new playlist"), 120, 7000, 1935);
    btnDeletePlaylist = button(fraEditor, QStringLiteral("Remove playlist"), 2160, 7000, 1935);
    ThemedButton1 = button(fraEditor, QStringLiteral("Set selected playlist to play"), 120, 7440, 3975);

    // Options.
    fraOption = place(new QGroupBox(QStringLiteral("Option"), this), 4440, 60, 5100, 1980);
    chkRendomPlay = check(fraOption, QStringLiteral("Random play  "), 120, 270);
    chkFolderPlay = check(fraOption, QStringLiteral("Play from folder"), 120, 675);
    chkTime = check(fraOption, QStringLiteral("Enable time schedule"), 120, 1080);
    chkDaySchedule = check(fraOption, QStringLiteral("Enable day schedule"), 120, 1485);
    chkLastPlay = check(fraOption, QStringLiteral("Play from last position"), 2580, 270);
    chkPreview = check(fraOption, QStringLiteral("Preview"), 2580, 675);
    chkOneAfterAnother = check(fraOption, QStringLiteral("Play one after another"), 2580, 1080);

    // Preview: the manager's own player, muted, its picture stretched.
    fraPreview = place(new QGroupBox(QStringLiteral("Preview"), this), 9645, 60, 3045, 1980);
    // The player comes from the platform layer; it may have no view widget.
    Player = platform().createMediaPlayer(fraPreview);
    // When the player has no view, nothing is placed in the frame.
    if (QWidget* v = Player->view()) place(v, 120, 270, 2805, 1590);

    // The loaded playlist.
    fraPlaylist = place(new QGroupBox(QStringLiteral("Playlist"), this), 4440, 2100, 8250, 3975);
    // Gives the group box the same object name as the window itself.
    fraPlaylist->setObjectName(QStringLiteral("frmPlaylist"));
    // The five columns below sum to 9100 twips, wider than this 8010-wide list.
    ListPlay = place(new ListView(fraPlaylist), 120, 270, 8010, 2700);
    // Several rows can be selected at once.
    ListPlay->SetMultiSelect(true);
    ListPlay->AddColumn(QStringLiteral("Start Time"), 1800);
    ListPlay->AddColumn(QStringLiteral("Duration"), 1000);
    ListPlay->AddColumn(QStringLiteral("End Time"), 1500);
    ListPlay->AddColumn(QStringLiteral("File Name"), 1800);
    ListPlay->AddColumn(QStringLiteral("File Path"), 3000);
    // One small icon is offered to the list.
    ListPlay->SetSmallIcons({style()->standardIcon(QStyle::SP_MediaPlay)});   // ImgList
    SldPlayer = place(new Slider(fraPlaylist), 120, 3030, 5655, 315);
    PicTimeOn = place(new QWidget(fraPlaylist), 5880, 3000, 2250, 375);
    // Fills the widget with its palette background, so a colour set there shows as a lamp behind
    // the time.
    PicTimeOn->setAutoFillBackground(true);
    // A 60-twip inset on each side fills the lamp exactly: 60 + 2130 + 60 = 2250 and 60 + 255 + 60
    // = 375.
    lblTime = place(new QLabel(QStringLiteral("00:00:00 AM"), PicTimeOn), 60, 60, 2130, 255);
    lblTime->setAlignment(Qt::AlignCenter);
    // The four move buttons step by 1590 twips, which is 1500 plus a 90 gap.
    btnUp = button(fraPlaylist, QStringLiteral("Go up"), 120, 3480, 1500);
    btnDown = button(fraPlaylist, QStringLiteral("Go down"), 1710, 3480, 1500);
    btnMostUp = button(fraPlaylist, QStringLiteral("Go top"), 3300, 3480, 1500);
    btnMostDown = button(fraPlaylist, QStringLiteral("Go bottom"), 4890, 3480, 1500);
    // Remove ends at 6630 + 1500 = 8130, flush with the list's right edge at 120 + 8010.
    cmdRemove = button(fraPlaylist, QStringLiteral("&Remove"), 6630, 3480, 1500);

    // Day schedule.
    fraDaySchedule = place(new QGroupBox(QStringLiteral("Day schedule"), this), 4440, 6135, 8250, 2100);
    ListSchedule = place(new ListView(fraDaySchedule), 120, 270, 4800, 1710);
    ListSchedule->AddColumn(QStringLiteral("Date & Time"), 2600);
    ListSchedule->AddColumn(QStringLiteral("Play list"), 2000);
    cmbPlaylist = place(new QComboBox(fraDaySchedule), 5040, 270, 3090, 315);
    // Editable, so the prompt below is real edit text rather than a placeholder.
    cmbPlaylist->setEditable(true);
    cmbPlaylist->setEditText(QStringLiteral("Select playlist"));
    dpSDate = place(new DTDatePicker(fraDaySchedule), 5040, 660, 1500, 315);
    dpSTime = place(new DTTimePicker(fraDaySchedule), 6630, 660, 1500, 315);
    // Uses the same 12-hour format as TP.
    dpSTime->SetFormat(QStringLiteral("hh:mm:ss AP"));
    vkCommand2 = button(fraDaySchedule, QStringLiteral("Add schedule"), 5040, 1080, 3090);
    vkCommand3 = button(fraDaySchedule, QStringLiteral("&Remove"), 5040, 1530, 3090);

    // Quick play: beyond the right edge of the client area.
    fraQuickPlay = place(new QGroupBox(QStringLiteral("Quick play"), this), 14160, 60, 3000, 4000);
    ChkQuickPlay = check(fraQuickPlay, QStringLiteral("Enable Quick player"), 120, 270);
    btnLoadFolder = button(fraQuickPlay, QStringLiteral("&Load a video folder"), 120, 630, 2760);
    FileQuick = place(new FileListBox(fraQuickPlay), 120, 1080, 2760, 2760);
    // Parented to the window itself and also placed past its right edge, at 13680.
    Command3 = button(this, QStringLiteral("Command3"), 13680, 4200, 400);
}

} // namespace station
