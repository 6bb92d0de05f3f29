#pragma once
// frmSettings, "System settings": the [Settings] section of Settings.ini. The check boxes write their key when
// clicked; the extensions and the password have their own "&Save" buttons. Two buttons start the desktop's date and
// time settings and its volume control. A child window of the control window.
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace station {

class frmSettings : public QWidget {
    Q_OBJECT
public:
    frmSettings();
    void Form_Load();

    QWidget* vkFrame1 = nullptr;    // the background frame holding everything
    QCheckBox* chkStartUp = nullptr;
    QCheckBox* ChkTaskBar = nullptr;
    QCheckBox* chkMouse = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtExt = nullptr;
    QPushButton* btnSaveExt = nullptr;
    QPushButton* ThemedButton1 = nullptr;   // " Date/Time  Settings"
    QPushButton* btnAudio = nullptr;
    QGroupBox* vkFrame2 = nullptr;          // "Security"
    QCheckBox* chkPass = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtPass = nullptr;
    QPushButton* btnPassSave = nullptr;

    // The current password as stored (a hash, or a clear value from an older file).
    QString currentPassword() const { return password_; }

    void chkStartUp_Click();
    void chkPass_Click();
    void chkMouse_Click();
    void ChkTaskBar_Click();
    void btnSaveExt_Click();
    void btnPassSave_Click();
    void ThemedButton1_Click();
    void btnAudio_Click();

private:
    void ReadSettings();
    // A password still stored in the clear is replaced by its hash.
    void hashClearPassword();
    QString password_;
};

// The desktop's own tools for the two buttons: the first of the candidates found on the PATH (program, arguments).
QStringList dateTimeToolCandidates();
QStringList volumeToolCandidates();
// Starts the first candidate whose program is found; false when none is.
bool startFirstTool(const QStringList& candidates);

} // namespace station
