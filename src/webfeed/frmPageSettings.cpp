#include "frmPageSettings.h"
#include "FrmWeb.h"
#include "core/convert/convert.h"
#include "core/convert/value_notes.h"
#include <cmath>
#include "platform/dialogs.h"
#include "core/shared/procedures.h"
#include "core/shared/screen.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "webfeed/web_feed_files.h"
#include "webfeed/web_feed_transparent.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace station {

namespace {
const QString kDisplay = QStringLiteral("Display");
const QString kSettings = QStringLiteral("Settings");
int storedNumber(const QString& section, const QString& key)
{
    return convert::saturatedInt(convert::leadingNumber(IniApp().ReadValue(section, key)));
}
// The period text the refresh box takes: one of its listed choices, or a whole number of minutes from 1 to 120,
// given back as the listed choice ("7" is "7 Min"); "" for any other text.
QString periodChoice(const QString& text)
{
    static const QRegularExpression listed(QStringLiteral("^\\s*(\\d{1,3})(\\s*Min)?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = listed.match(text);
    if (!m.hasMatch()) return {};
    const int minutes = m.captured(1).toInt();
    if (minutes < 1 || minutes > 120) return {};
    return QString::number(minutes) + QStringLiteral(" Min");
}
} // namespace

frmPageSettings::frmPageSettings()
{
    setObjectName(QStringLiteral("frmPageSettings"));
    setWindowTitle(QStringLiteral("Web feed settings"));
    buildLayout();
    for (int i = 0; i < 4; ++i) nudgeTimers[size_t(i)] = platform().clock().makeTimer(50, [this, i] { nudge(i); });
    win = std::make_unique<FormExtender>(this, QStringLiteral("frmPageSettings"));
    wire();
}

frmPageSettings::~frmPageSettings() = default;

FrmWeb& frmPageSettings::web() const { return Forms::get<FrmWeb>(); }

QString frmPageSettings::selectedPage() const
{
    QListWidgetItem* it = listPage->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

void frmPageSettings::Form_Load()
{
    OpenAppFile(kPageIni);
    LoadPageLisy();
    OpenAppFile(kPageSettingsIni);
    lblStartPage->setText(QStringLiteral("Start up page: ") +
                          IniApp().ReadValue(QStringLiteral("StartUpPage"), QStringLiteral("PageName")));
    LoadSettings();
    win->SetRecordFile(platform().path(QStringLiteral("win.ini")));
    // The period list comes after LoadSettings, which shows the stored period as text.
    const QString shown = cmbMin->currentText();
    for (int i = 1; i <= 120; ++i) cmbMin->addItem(QString::number(i) + QStringLiteral(" Min"));
    cmbMin->setCurrentIndex(-1);
    cmbMin->setEditText(shown);
}

void frmPageSettings::Form_Unload(int&)
{
    // The window itself goes later; its timers and its position record go now, with the clock that made them.
    for (auto& t : nudgeTimers) t.reset();
    win.reset();
}

// The close box unloads the dialog as "&Ok" does: opening it again shows the stored settings, not its boxes as they
// were left.
void frmPageSettings::closeEvent(QCloseEvent* e)
{
    e->accept();
    Forms::unload<frmPageSettings>();
}

void frmPageSettings::LoadPageLisy()
{
    listPage->clear();
    listPage->addItems(IniApp().sectionNames());
}

void frmPageSettings::LoadSettings()
{
    OpenAppFile(kPageSettingsIni);
    // A check box runs its click handler when its value changes, as it does for the operator.
    const bool onTop = storedNumber(kDisplay, QStringLiteral("OnTop")) == 1;
    if (chkOntop->isChecked() != onTop) {
        chkOntop->setChecked(onTop);
        chkOntop_Click();
    }
    // The stored opacity is applied at every creation. A file without one (or with no number) keeps the window
    // opaque: the scroll bar cannot go below 10, which would leave the feed all but invisible.
    OpenAppFile(kPageSettingsIni);
    const QString trans = IniApp().ReadValue(kDisplay, QStringLiteral("Trans"));
    const auto alpha = convert::wholeNumber(trans);
    {
        const QSignalBlocker quiet(scrlTrans);
        scrlTrans->setValue(alpha ? convert::saturatedInt(*alpha) : 255);
    }
    scrlTrans_Change();
    OpenAppFile(kPageSettingsIni);
    const bool refresh = storedNumber(kSettings, QStringLiteral("Refresh")) == 1;
    if (chkRefresh->isChecked() != refresh) {
        chkRefresh->setChecked(refresh);
        chkRefresh_Click();
    }
    OpenAppFile(kPageSettingsIni);
    cmbMin->setEditText(IniApp().ReadValue(kSettings, QStringLiteral("Min")));
    txtTrans->setText(QString::number(scrlTrans->value()));
    cmbMin->setEnabled(refresh);
    // The web feed's refresh follows the stored settings; one already running goes on with its count.
    if (WebFeedRefresh* r = web().autoRefresh()) {
        r->setPeriodSeconds(WebFeedRefresh::secondsOf(cmbMin->currentText()));
        r->setOn(refresh);
    }
}

void frmPageSettings::listPage_Click()
{
    OpenAppFile(kPageIni);
    QListWidgetItem* it = listPage->currentItem();
    const QString name = it ? it->text() : QString();
    txtURL->setText(IniApp().ReadValue(name, QStringLiteral("URL")));
    m_PageName = name;
}

void frmPageSettings::btnAdd_Click()
{
    OpenAppFile(kPageIni);
    m_PageName = platform().dialogs().inputBox(QStringLiteral("Enter a page name"), QStringLiteral("Add new page"));
    const QString url = platform().dialogs().inputBox(QStringLiteral("Enter a page URL"), QStringLiteral("Add new page"));
    OpenAppFile(kPageIni);
    IniFile& ini = IniApp();
    // A name already in the list would have its page's address and geometry written over.
    for (const QString& s : ini.sectionNames()) {
        if (s.compare(m_PageName, Qt::CaseInsensitive) == 0) {
            platform().dialogs().msgBox(
                QStringLiteral("A page named \"%1\" is already in the list. Please choose another name.").arg(m_PageName),
                MsgButtons::OK, MsgIcon::Exclamation, kDefaultMsgTitle);
            return;
        }
    }
    ini.Sections().Add(m_PageName);
    const bool stored = ini.sectionNames().contains(m_PageName) &&
                        ini.WriteValue(m_PageName, QStringLiteral("URL"), url);
    if (!stored) {
        // The store refuses a name it could not read back (a line break), and cannot write a read-only file.
        platform().dialogs().msgBox(
            QStringLiteral("The page \"%1\" cannot be stored in Page.ini: the name cannot be used as a page name, or "
                           "the file cannot be written.").arg(m_PageName),
            MsgButtons::OK, MsgIcon::Exclamation, kDefaultMsgTitle);
        return;
    }
    FrmWeb& w = web();
    OpenAppFile(kPageIni);
    ini.WriteValue(m_PageName, QStringLiteral("PageTop"), QStringLiteral("0"));
    ini.WriteValue(m_PageName, QStringLiteral("PageLeft"), QStringLiteral("0"));
    ini.WriteValue(m_PageName, QStringLiteral("FrmHeight"), pageNumberText(shared::ScreenHeight()));
    ini.WriteValue(m_PageName, QStringLiteral("FrmWidth"), pageNumberText(shared::ScreenWidth()));
    ini.WriteValue(m_PageName, QStringLiteral("FrmTop"), pageNumberText(shared::FormTop(&w)));
    ini.WriteValue(m_PageName, QStringLiteral("FrmLeft"), pageNumberText(shared::FormLeft(&w)));
    LoadPageLisy();
}

void frmPageSettings::btnDelete_Click()
{
    OpenAppFile(kPageIni);
    IniApp().Sections().Remove(selectedPage());
    LoadPageLisy();
}

void frmPageSettings::btnStartUPpage_Click()
{
    OpenAppFile(kPageSettingsIni);
    IniApp().WriteValue(QStringLiteral("StartUpPage"), QStringLiteral("PageName"), selectedPage());
}

void frmPageSettings::btnGo_Click()
{
    web().LoadPage(m_PageName);
    btnStartUPpage->setEnabled(true);
    lblStartPage->setText(QStringLiteral("Loaded page: ") + selectedPage());
}

void frmPageSettings::btnSave_Click()
{
    FrmWeb& w = web();
    OpenAppFile(kPageIni);
    IniFile& ini = IniApp();
    const QString page = CurrentPageName();
    ini.WriteValue(page, QStringLiteral("PageTop"), pageNumberText(w.WebTop()));
    ini.WriteValue(page, QStringLiteral("PageLeft"), pageNumberText(w.WebLeft()));
    ini.WriteValue(page, QStringLiteral("FrmHeight"), pageNumberText(shared::FormHeight(&w)));
    ini.WriteValue(page, QStringLiteral("FrmWidth"), pageNumberText(shared::FormWidth(&w)));
    ini.WriteValue(page, QStringLiteral("FrmTop"), pageNumberText(shared::FormTop(&w)));
    ini.WriteValue(page, QStringLiteral("FrmLeft"), pageNumberText(shared::FormLeft(&w)));
    LoadPageLisy();
}

void frmPageSettings::nudge(int index)
{
    FrmWeb& w = web();
    switch (index) {
    case 0: w.SetWebLeft(w.WebLeft() - kNudge); break;
    case 1: w.SetWebLeft(w.WebLeft() + kNudge); break;
    case 2: w.SetWebTop(w.WebTop() - kNudge); break;
    case 3: w.SetWebTop(w.WebTop() + kNudge); break;
    default: break;
    }
}

void frmPageSettings::btnLocation_MouseDown(int index)
{
    nudge(index);
    nudgeTimers[size_t(index)]->setEnabled(true);
}

void frmPageSettings::btnLocation_MouseUp(int index) { nudgeTimers[size_t(index)]->setEnabled(false); }
void frmPageSettings::btnLocation_Click(int index) { nudge(index); }

void frmPageSettings::chkEnable_Click() { web().picWeb->setEnabled(chkEnable->isChecked()); }

void frmPageSettings::chkOntop_Click()
{
    OpenAppFile(kPageSettingsIni);
    web().win->SetOnTop(chkOntop->isChecked());
    OpenAppFile(kPageSettingsIni);
    IniApp().WriteValue(kDisplay, QStringLiteral("OnTop"), convert::checkText(chkOntop->isChecked()));
}

void frmPageSettings::chkRefresh_Click()
{
    OpenAppFile(kPageSettingsIni);
    const bool on = chkRefresh->isChecked();
    if (WebFeedRefresh* r = web().autoRefresh()) r->setOn(on);
    OpenAppFile(kPageSettingsIni);
    cmbMin->setEnabled(on);
    IniApp().WriteValue(kSettings, QStringLiteral("Refresh"), convert::checkText(on));
}

void frmPageSettings::scrlTrans_Change()
{
    txtTrans->setText(QString::number(scrlTrans->value()));
    SetTransparent(&web(), convert::saturatedInt(std::trunc(convert::leadingNumber(txtTrans->text()))));
    OpenAppFile(kPageSettingsIni);
    IniApp().WriteValue(kDisplay, QStringLiteral("Trans"), txtTrans->text());
}

void frmPageSettings::cmbMin_Click()
{
    OpenAppFile(kPageSettingsIni);
    const QString period = periodChoice(cmbMin->currentText());
    if (period.isEmpty()) {
        // Refused: the box shows the stored period again, and the refresh keeps its period.
        cmbMin->setEditText(IniApp().ReadValue(kSettings, QStringLiteral("Min")));
        return;
    }
    cmbMin->setEditText(period);
    IniApp().WriteValue(kSettings, QStringLiteral("Min"), period);
    if (WebFeedRefresh* r = web().autoRefresh()) r->setPeriodSeconds(WebFeedRefresh::secondsOf(period));
}

void frmPageSettings::Preview()
{
    OpenAppFile(kPageIni);
    WebPre->navigate(pageAddress(IniApp().ReadValue(selectedPage(), QStringLiteral("URL"))));
    WebPre->setSilent(true);
}

void frmPageSettings::vkCommand1_Click()
{
    platform().dialogs().msgBox(QStringLiteral("The current font size is ") + QString::number(web().Web->zoom()),
                                MsgButtons::OK, MsgIcon::None, kDefaultMsgTitle);
}

void frmPageSettings::vkCommand2_Click()
{
    WebBrowser& b = *web().Web;
    const int level = b.zoom();
    b.setZoom(level < 4 ? level + 1 : 4);
}

void frmPageSettings::vkCommand5_Click() { Forms::unload<frmPageSettings>(); }

void frmPageSettings::vkCommand3_Click()
{
    btnSave_Click();
    // The desktop's panels come back, as with the control window's own exit: they would stay hidden otherwise.
    platform().desktop().showTaskbar(true);
    shared::EndProgram();
}

} // namespace station
