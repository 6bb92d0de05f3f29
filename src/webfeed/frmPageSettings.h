#pragma once
// frmPageSettings, "Web feed settings": the pages of Page.ini (add, delete, load, preview, start-up page), the
// page's offset under the web-feed window (nudged 100 twips a step, repeated every 50 ms while a button is held),
// the window's stored geometry, and settings_page.ini: on top, opacity, automatic refresh and its period. Also
// click-through of the page, the page's zoom, and a second way to end the program. Every action on the web-feed
// window creates that window first (loading its start-up page) without showing it. The automatic refresh belongs
// to the web-feed window and runs whether or not this dialog exists: the dialog only switches it and sets its
// period. A child window of the control window. Layout: frmPageSettings_layout.cpp.
#include "core/shared/form_extender.h"
#include "platform/clock.h"
#include "platform/web_browser.h"
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace station {

class FrmWeb;

class frmPageSettings : public QWidget {
    Q_OBJECT
public:
    frmPageSettings();
    ~frmPageSettings() override;
    void Form_Load();
    // Closing the dialog stops the nudge repeat at once; the automatic refresh goes on.
    void Form_Unload(int& cancel);

    void LoadPageLisy();    // refills the page list from the store as it is bound
    void LoadSettings();    // applies settings_page.ini to the controls (and through them to the web-feed window)

    // Handlers, public so that the control window and the tests reach them as the operator does.
    void listPage_Click();
    void btnAdd_Click();
    void btnDelete_Click();
    void btnStartUPpage_Click();
    void btnGo_Click();
    void btnSave_Click();   // the save-position action; also run by the web-feed window's unload
    void btnLocation_MouseDown(int index);
    void btnLocation_MouseUp(int index);
    void btnLocation_Click(int index);
    void chkEnable_Click();
    void chkOntop_Click();
    void chkRefresh_Click();
    void scrlTrans_Change();
    void cmbMin_Click();
    void Preview();          // "&Preview" and a double click on a page
    void vkCommand1_Click(); // zoom query
    void vkCommand2_Click(); // zoom step
    void vkCommand5_Click(); // "&Ok"
    void vkCommand3_Click(); // "&Exit"

    QString m_PageName;

    QGroupBox* fraPages = nullptr;
    QListWidget* listPage = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnStartUPpage = nullptr;
    QLabel* lblStartPage = nullptr;
    QLineEdit* txtURL = nullptr;
    QPushButton* btnGo = nullptr;
    QPushButton* vkCommand4 = nullptr;   // "&Preview"
    QPushButton* btnSave = nullptr;
    std::array<QPushButton*, 4> btnLocation{};
    QCheckBox* chkEnable = nullptr;
    QCheckBox* chkOntop = nullptr;
    QScrollBar* scrlTrans = nullptr;
    QLineEdit* txtTrans = nullptr;
    QCheckBox* chkRefresh = nullptr;
    QComboBox* cmbMin = nullptr;
    std::unique_ptr<WebBrowser> WebPre;
    QLabel* lblUrlPre = nullptr;
    QPushButton* vkCommand5 = nullptr;   // "&Ok"
    QPushButton* vkCommand3 = nullptr;   // "&Exit"
    QPushButton* vkCommand1 = nullptr;   // below the visible area
    QPushButton* vkCommand2 = nullptr;
    std::array<std::unique_ptr<Timer>, 4> nudgeTimers;   // Timer1 .. Timer4
    std::unique_ptr<FormExtender> win;

    static constexpr double kNudge = 100;   // twips

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildLayout();     // frmPageSettings_layout.cpp
    void wire();
    void nudge(int index);
    QString selectedPage() const;
    FrmWeb& web() const;
};

} // namespace station
