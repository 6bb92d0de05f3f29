// frmPageSettings: the controls, their places and their wiring to the handlers.
#include "frmPageSettings.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

namespace station {

namespace {
// The dialog is laid out in twips, as designed, at 15 twips a pixel.
QRect tw(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }
} // namespace

// Creates every control at a fixed twips place converted by tw, so the layout comes out at 15
// twips a pixel whatever the monitor; wire, run after this by the constructor, connects the
// controls.
void frmPageSettings::buildLayout()
{
    // 10770 by 5550 twips gives a fixed 718 by 370 pixel dialog.
    setFixedSize(10770 / 15, 5550 / 15);

    fraPages = new QGroupBox(QStringLiteral("Page namager"), this);
    fraPages->setGeometry(tw(120, 60, 3000, 4500));
    listPage = new QListWidget(fraPages);
    // Controls inside a group box are placed from the box's corner, so listPage sits 8 pixels in
    // from fraPages and 20 down (120/15, 300/15).
    listPage->setGeometry(tw(120, 300, 2760, 2700));
    btnAdd = new QPushButton(QStringLiteral("&Add page"), fraPages);
    btnAdd->setGeometry(tw(120, 3060, 1320, 375));
    btnDelete = new QPushButton(QStringLiteral("Delete"), fraPages);
    btnDelete->setGeometry(tw(1560, 3060, 1320, 375));
    btnStartUPpage = new QPushButton(QStringLiteral("Set as start up"), fraPages);
    btnStartUPpage->setGeometry(tw(120, 3495, 2760, 375));
    lblStartPage = new QLabel(fraPages);
    lblStartPage->setGeometry(tw(120, 3960, 2760, 400));

    auto* fraUrl = new QGroupBox(QStringLiteral("Address bar"), this);
    fraUrl->setGeometry(tw(3240, 60, 7410, 780));
    txtURL = new QLineEdit(fraUrl);
    txtURL->setGeometry(tw(120, 300, 4900, 375));
    btnGo = new QPushButton(QStringLiteral("&Load"), fraUrl);
    btnGo->setGeometry(tw(5100, 300, 1080, 375));
    vkCommand4 = new QPushButton(QStringLiteral("&Preview"), fraUrl);
    vkCommand4->setGeometry(tw(6240, 300, 1080, 375));

    auto* fraPos = new QGroupBox(QStringLiteral("Set position"), this);
    fraPos->setGeometry(tw(3240, 900, 2500, 1900));
    const char* captions[] = {"&Left", "&Right", "&Up", "&Down"};
    // The four places follow the captions' order: index 0 left, 1 right, 2 up and 3 down, the same
    // indexes nudge reads to move the page left, right, up or down.
    const QRect places[] = {tw(120, 780, 750, 375), tw(1620, 780, 750, 375), tw(870, 360, 750, 375),
                            tw(870, 1200, 750, 375)};
    for (int i = 0; i < 4; ++i) {
        btnLocation[size_t(i)] = new QPushButton(QString::fromLatin1(captions[i]), fraPos);
        btnLocation[size_t(i)]->setGeometry(places[i]);
    }
    btnSave = new QPushButton(QStringLiteral("&Save position"), fraPos);
    btnSave->setGeometry(tw(120, 1500, 2250, 340));

    auto* fraSet = new QGroupBox(QStringLiteral("Settings"), this);
    fraSet->setGeometry(tw(3240, 2880, 2500, 1980));
    chkEnable = new QCheckBox(QStringLiteral("Enable click"), fraSet);
    chkEnable->setGeometry(tw(120, 300, 2250, 300));
    chkOntop = new QCheckBox(QStringLiteral("Stay on top"), fraSet);
    chkOntop->setGeometry(tw(120, 640, 2250, 300));
    scrlTrans = new QScrollBar(Qt::Horizontal, fraSet);
    // The range 10 to 275 bounds the opacity value the handler passes on; 150 is only the value
    // before LoadSettings sets the stored one or 255.
    scrlTrans->setRange(10, 275);
    scrlTrans->setValue(150);
    scrlTrans->setGeometry(tw(120, 1000, 1600, 260));
    txtTrans = new QLineEdit(fraSet);
    // txtTrans only shows the scroll bar's value: it is disabled, and scrlTrans_Change and
    // LoadSettings write it.
    txtTrans->setEnabled(false);
    txtTrans->setGeometry(tw(1780, 960, 590, 330));
    chkRefresh = new QCheckBox(QStringLiteral("Auto refresh after"), fraSet);
    chkRefresh->setGeometry(tw(120, 1380, 1500, 300));
    cmbMin = new QComboBox(fraSet);
    cmbMin->setEditable(true);
    // NoInsert keeps typed periods out of the list; the 120 choices are added by Form_Load.
    cmbMin->setInsertPolicy(QComboBox::NoInsert);
    // The period box starts disabled; chkRefresh_Click and LoadSettings enable it only while
    // automatic refresh is on.
    cmbMin->setEnabled(false);
    cmbMin->setGeometry(tw(1620, 1350, 800, 330));

    auto* fraPre = new QGroupBox(QStringLiteral("Page preview"), this);
    fraPre->setGeometry(tw(5820, 900, 4830, 3960));
    auto* preHost = new QWidget(fraPre);
    preHost->setGeometry(tw(120, 300, 4590, 3300));
    WebPre = platform().createBrowser(preHost);
    // The browser may give no view widget; when it does, the view fills preHost, whose 306 by 220
    // pixel area comes from 4590 by 3300 twips.
    if (QWidget* v = WebPre->view()) v->setGeometry(preHost->rect());
    lblUrlPre = new QLabel(QStringLiteral("URL"), fraPre);
    lblUrlPre->setGeometry(tw(120, 3630, 4590, 300));

    vkCommand5 = new QPushButton(QStringLiteral("&Ok"), this);
    vkCommand5->setGeometry(tw(8040, 4980, 1200, 420));
    vkCommand3 = new QPushButton(QStringLiteral("&Exit"), this);
    vkCommand3->setGeometry(tw(9390, 4980, 1200, 420));
    // Below the dialog's visible area: reachable from code only.
    vkCommand1 = new QPushButton(QStringLiteral("Zoom?"), this);
    // At 6000 twips, 400 pixels down, these buttons start past the dialog's 370-pixel height.
    vkCommand1->setGeometry(tw(120, 6000, 1200, 420));
    vkCommand2 = new QPushButton(QStringLiteral("Zoom+"), this);
    vkCommand2->setGeometry(tw(1440, 6000, 1200, 420));
}

void frmPageSettings::wire()
{
    connect(listPage, &QListWidget::itemClicked, this, [this] { listPage_Click(); });
    // A double click on a page previews it, as the Preview button does.
    connect(listPage, &QListWidget::itemDoubleClicked, this, [this] { Preview(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnStartUPpage, &QPushButton::clicked, this, [this] { btnStartUPpage_Click(); });
    connect(btnGo, &QPushButton::clicked, this, [this] { btnGo_Click(); });
    connect(vkCommand4, &QPushButton::clicked, this, [this] { Preview(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    for (int i = 0; i < 4; ++i) {
        // The filter sees presses and releases for the nudge repeat; clicked still runs
        // btnLocation_Click.
        btnLocation[size_t(i)]->installEventFilter(this);
        connect(btnLocation[size_t(i)], &QPushButton::clicked, this, [this, i] { btnLocation_Click(i); });
    }
    connect(chkEnable, &QCheckBox::clicked, this, [this] { chkEnable_Click(); });
    connect(chkOntop, &QCheckBox::clicked, this, [this] { chkOntop_Click(); });
    connect(chkRefresh, &QCheckBox::clicked, this, [this] { chkRefresh_Click(); });
    connect(scrlTrans, &QScrollBar::valueChanged, this, [this] { scrlTrans_Change(); });
    // A listed choice comes through activated; typed text only through Enter, which the box itself ignores when the
    // text is not listed (it inserts nothing).
    connect(cmbMin, &QComboBox::activated, this, [this] { cmbMin_Click(); });
    connect(cmbMin->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A listed text is left to activated, so each Enter runs cmbMin_Click once.
        if (cmbMin->findText(cmbMin->currentText()) < 0) cmbMin_Click();
    });
    connect(vkCommand1, &QPushButton::clicked, this, [this] { vkCommand1_Click(); });
    connect(vkCommand2, &QPushButton::clicked, this, [this] { vkCommand2_Click(); });
    connect(vkCommand5, &QPushButton::clicked, this, [this] { vkCommand5_Click(); });
    connect(vkCommand3, &QPushButton::clicked, this, [this] { vkCommand3_Click(); });
    // The preview browser's status text goes to the label under it.
    WebPre->onStatusTextChange = [this](const QString& text) { lblUrlPre->setText(text); };
}

// The nudge buttons repeat while any mouse button holds them down.
bool frmPageSettings::eventFilter(QObject* watched, QEvent* e)
{
    // Only the four nudge buttons are acted on; other watched objects pass straight through.
    for (int i = 0; i < 4; ++i) {
        if (watched != btnLocation[size_t(i)]) continue;
        if (e->type() == QEvent::MouseButtonPress) btnLocation_MouseDown(i);
        else if (e->type() == QEvent::MouseButtonRelease) btnLocation_MouseUp(i);
    }
    // The base filter returns false, so the press and release still reach the button, which keeps
    // its pressed look and its clicked signal.
    return QWidget::eventFilter(watched, e);
}

} // namespace station
