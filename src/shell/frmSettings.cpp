/*
 * Builds the "System settings" child window by hand from twip positions and ties it to the
 * [Settings] section of the settings file. Form_Load reads the stored values into the controls.
 * Each check box writes its key on an operator click, and the two Save buttons write the
 * extensions and the password. The password is stored through password::hash, and a clear one left
 * in the file is hashed when the extensions are saved. Two buttons start the first desktop tool
 * found for date and time or for volume.
 */
#include "frmSettings.h"
#include "core/convert/convert.h"
#include "core/store/store.h"
#include "frmMid.h"
#include "password.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace station {

namespace {

// The one section every key of this window is read from and written to.
const QString kSettings = QStringLiteral("Settings");

// All sizes and positions, vertical ones included, go through this ratio; for example, 2325 twips
// at 15 per pixel is 155 pixels.
int px(double twips) { return twipsToPixels(twips, platform().monitors().twipsPerPixelX()); }

// A check box takes the number of a stored text: 0 clear, 1 ticked, 2 greyed; any other number is refused and the
// box stays as it was.
void setBoxValue(QCheckBox* box, const QString& stored)
{
    const double n = convert::leadingNumber(stored);
    if (n == 0) box->setCheckState(Qt::Unchecked);
    else if (n == 1) box->setCheckState(Qt::Checked);
    else if (n == 2) box->setCheckState(Qt::PartiallyChecked);
}

// Only a ticked box counts as set, so a greyed box is written as unticked.
QString boxValue(const QCheckBox* box) { return convert::checkText(box->checkState() == Qt::Checked); }

} // namespace

frmSettings::frmSettings()
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("System settings"));
    // The fixed 8430×2325-twip size shows only the band above the Security frame.
    setFixedSize(px(8430), px(2325));

    // Everything sits on a frame that starts 120 left of and 240 above the client area.
    vkFrame1 = new QWidget(this);
    // The frame is shifted 120 twips left and 240 up, so a control placed at left 240, top 360
    // shows at 120, 120 in the client area.
    vkFrame1->setGeometry(px(-120), px(-240), px(8430 + 240), px(7200));
    // A width of 0 sizes the control to its content.
    auto place = [](QWidget* w, int left, int top, int width = 0) {
        w->move(px(left), px(top));
        if (width) w->setFixedWidth(px(width));
        else w->adjustSize();
    };
    chkStartUp = new QCheckBox(QStringLiteral("Show control window at start up"), vkFrame1);
    place(chkStartUp, 240, 360, 4335);
    ChkTaskBar = new QCheckBox(QStringLiteral("Show taskbar"), vkFrame1);
    place(ChkTaskBar, 3360, 360);
    chkMouse = new QCheckBox(QStringLiteral("Show cursor"), vkFrame1);
    place(chkMouse, 5040, 360);
    Label1 = new QLabel(QStringLiteral("Supported file extension "), vkFrame1);
    place(Label1, 240, 840);
    txtExt = new QLineEdit(vkFrame1);
    place(txtExt, 240, 1080, 6615);
    btnSaveExt = new QPushButton(QStringLiteral("&Save"), vkFrame1);
    place(btnSaveExt, 6960, 1080);
    ThemedButton1 = new QPushButton(QStringLiteral(" Date/Time  Settings"), vkFrame1);
    place(ThemedButton1, 240, 1560, 1935);
    btnAudio = new QPushButton(QStringLiteral("Audio settings"), vkFrame1);
    place(btnAudio, 240, 2040, 1935);

    // The "Security" frame lies below the visible band; its controls are still reached with the Tab key.
    vkFrame2 = new QGroupBox(QStringLiteral("Security"), vkFrame1);
    // Top 5520 on the frame is 5280 twips below the client area's top, past its 2325-twip height.
    vkFrame2->setGeometry(px(4200), px(5520), px(4215), px(1455));
    chkPass = new QCheckBox(QStringLiteral("Ask for password before EXIT"), vkFrame2);
    chkPass->move(px(120), px(300));
    Label3 = new QLabel(QStringLiteral("Password"), vkFrame2);
    Label3->move(px(120), px(720));
    txtPass = new QLineEdit(vkFrame2);
    txtPass->setEchoMode(QLineEdit::Password);
    txtPass->setGeometry(px(1000), px(660), px(1900), px(315));
    btnPassSave = new QPushButton(QStringLiteral("&Save"), vkFrame2);
    btnPassSave->move(px(3000), px(640));

    // Only the operator's clicks run the handlers; setting a box from the stored values runs nothing.
    connect(chkStartUp, &QCheckBox::clicked, this, [this] { chkStartUp_Click(); });
    connect(chkPass, &QCheckBox::clicked, this, [this] { chkPass_Click(); });
    connect(chkMouse, &QCheckBox::clicked, this, [this] { chkMouse_Click(); });
    connect(ChkTaskBar, &QCheckBox::clicked, this, [this] { ChkTaskBar_Click(); });
    connect(btnSaveExt, &QPushButton::clicked, this, [this] { btnSaveExt_Click(); });
    connect(btnPassSave, &QPushButton::clicked, this, [this] { btnPassSave_Click(); });
    connect(ThemedButton1, &QPushButton::clicked, this, [this] { ThemedButton1_Click(); });
    connect(btnAudio, &QPushButton::clicked, this, [this] { btnAudio_Click(); });
}

// The constructor reads nothing; the controls show the stored values only once this has run.
void frmSettings::Form_Load()
{
    OpenSettings();
    ReadSettings();
}

// Re-run after each save, so that the controls and password_ match the file again.
void frmSettings::ReadSettings()
{
    IniFile& ini = IniSett();
    setBoxValue(chkStartUp, ini.ReadValue(kSettings, QStringLiteral("StartUp")));
    setBoxValue(chkPass, ini.ReadValue(kSettings, QStringLiteral("NeedPass")));
    setBoxValue(chkMouse, ini.ReadValue(kSettings, QStringLiteral("ShowMouse")));
    setBoxValue(ChkTaskBar, ini.ReadValue(kSettings, QStringLiteral("ShowTaskbar")));
    // The stored text, hash or clear; btnPassSave_Click checks the operator's answer against it.
    password_ = ini.ReadValue(kSettings, QStringLiteral("Password"));
    txtExt->setText(ini.ReadValue(kSettings, QStringLiteral("Ext")));
    // The stored password is never put back into the box: it holds only what the operator types.
    txtPass->clear();
}

void frmSettings::chkStartUp_Click() { IniSett().WriteValue(kSettings, QStringLiteral("StartUp"), boxValue(chkStartUp)); }
void frmSettings::chkPass_Click() { IniSett().WriteValue(kSettings, QStringLiteral("NeedPass"), boxValue(chkPass)); }

void frmSettings::chkMouse_Click()
{
    const QString v = boxValue(chkMouse);
    IniSett().WriteValue(kSettings, QStringLiteral("ShowMouse"), v);
    // Applied at once; only a ticked box shows the cursor.
    platform().desktop().showCursor(v == QStringLiteral("1"));
}

void frmSettings::ChkTaskBar_Click()
{
    const QString v = boxValue(ChkTaskBar);
    IniSett().WriteValue(kSettings, QStringLiteral("ShowTaskbar"), v);
    // The taskbar follows the box at once, as the cursor does.
    ShowTaskbar(v == QStringLiteral("1"));
}

// An empty password stays empty and a hash is left alone, so repeated saves never hash a hash.
void frmSettings::hashClearPassword()
{
    const QString stored = IniSett().ReadValue(kSettings, QStringLiteral("Password"));
    if (stored.isEmpty() || password::isHash(stored)) return;
    IniSett().WriteValue(kSettings, QStringLiteral("Password"), password::hash(stored));
}

void frmSettings::btnSaveExt_Click()
{
    IniSett().WriteValue(kSettings, QStringLiteral("Ext"), txtExt->text());
    hashClearPassword();
    platform().dialogs().msgBox(QStringLiteral("Settings has been saved"), MsgButtons::OK, MsgIcon::None,
                                QStringLiteral("Settings"));
    ReadSettings();
}

// The current password is asked in a separate input box, not in txtPass. On a match, the new text
// in txtPass is stored hashed, then ReadSettings reloads password_ and clears the box.
void frmSettings::btnPassSave_Click()
{
    Dialogs& dlg = platform().dialogs();
    const QString answer = dlg.inputBox(QStringLiteral("Please enter the current password"), QStringLiteral("Password"));
    // matches accepts a clear stored value as well, so a file from before hashing still allows the
    // change.
    if (password::matches(password_, answer)) {
        IniSett().WriteValue(kSettings, QStringLiteral("Password"), password::hash(txtPass->text()));
        ReadSettings();
        dlg.msgBox(QStringLiteral("Pass word has been changed"), MsgButtons::OK, MsgIcon::None,
                   QStringLiteral("Password"));
    } else {
        dlg.msgBox(QStringLiteral("Wrong password"), MsgButtons::OK, MsgIcon::None, QStringLiteral("Error"));
        dlg.inputBox(QStringLiteral("Please enter the current password"), QStringLiteral("Password"));
    }
}

// Each text is a program followed by space-separated arguments, tried in this order.
QStringList dateTimeToolCandidates()
{
    return {QStringLiteral("gnome-control-center datetime"), QStringLiteral("cinnamon-settings calendar"),
            QStringLiteral("mate-time-admin"), QStringLiteral("kcmshell6 kcm_clock"),
            QStringLiteral("kcmshell5 clock"), QStringLiteral("systemsettings kcm_clock"),
            QStringLiteral("time-admin")};
}

QStringList volumeToolCandidates()
{
    return {QStringLiteral("pavucontrol"), QStringLiteral("pavucontrol-qt"), QStringLiteral("gnome-control-center sound"),
            QStringLiteral("mate-volume-control"), QStringLiteral("xfce4-mixer"), QStringLiteral("kmix")};
}

bool startFirstTool(const QStringList& candidates)
{
    for (const QString& c : candidates) {
        // For example, "kcmshell5 clock" gives the program "kcmshell5" and the arguments
        // ["clock"].
        QStringList words = c.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString program = QStandardPaths::findExecutable(words.takeFirst());
        // A program not found on the PATH moves on to the next candidate.
        if (program.isEmpty()) continue;
        // Stops at the first program found and returns whether it started; later candidates are
        // not tried even when the start fails.
        return platform().desktop().startProcess(program, words);
    }
    // Reached with an empty list or when no program is found.
    return false;
}

// The result is dropped; with no tool found, the button does nothing visible.
void frmSettings::ThemedButton1_Click() { startFirstTool(dateTimeToolCandidates()); }
void frmSettings::btnAudio_Click() { startFirstTool(volumeToolCandidates()); }

} // namespace station
