// frmAdSett: the design of the window (frames, controls, captions, ranges).
#include "frmAdSett.h"
#include "core/shared/form_extender.h"
#include "platform/platform.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace station {

// Only names and titles the window; the controls come from buildDesign, which Form_Load calls, so
// every control pointer stays null until then.
frmAdSett::frmAdSett() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmAdSett"));
    setWindowTitle(QStringLiteral("Crawlers Ad settings"));
}

// Defined here, where form_extender.h is included, because the unique_ptr member needs
// FormExtender complete in order to delete it.
frmAdSett::~frmAdSett() = default;

void frmAdSett::buildDesign()
{
    Platform& pf = platform();
    // The window stacks three parts top to bottom: the new-ad frame, the ad list, and a row
    // holding the properties and the settings.
    auto* top = new QVBoxLayout(this);

    // "Load new Ad"
    auto* fraNew = new QGroupBox(QStringLiteral("Load new Ad"), this);
    auto* newGrid = new QGridLayout(fraNew);
    btnHeader = new QPushButton(QStringLiteral("Load &Header"), fraNew);
    btnLoadScorl = new QPushButton(QStringLiteral("Load &Scorl"), fraNew);
    btnLoadLeft = new QPushButton(QStringLiteral("Load left side Stiker"), fraNew);
    btnLoadRight = new QPushButton(QStringLiteral("Load right side Stiker"), fraNew);
    // The form owns the three preview movies through unique_ptr; only their views go into the
    // grid.
    FlashHeader = pf.createMovie(fraNew);
    FlashLeft = pf.createMovie(fraNew);
    FlashRight = pf.createMovie(fraNew);
    // All three previews get the same trust level, scaling and looping, and a minimum size that
    // keeps them visible in an empty grid.
    for (MovieControl* m : {FlashHeader.get(), FlashLeft.get(), FlashRight.get()}) {
        m->setTrust(MovieControl::Trust::Advertiser);   // the movies of the ad being made
        m->setScaleMode(MovieControl::ScaleMode::ShowAll);
        m->setLoop(true);
        m->view()->setMinimumSize(120, 40);
    }
    // Scaled contents stretch any chosen picture to the label's size.
    picScorl = new QLabel(fraNew);
    picScorl->setMinimumSize(240, 40);
    picScorl->setScaledContents(true);
    // Column 0 holds the buttons; the header preview and the picture span columns 1 to 3; the left
    // and right ends share row 2, two columns each.
    newGrid->addWidget(btnHeader, 0, 0);
    newGrid->addWidget(FlashHeader->view(), 0, 1, 1, 3);
    newGrid->addWidget(btnLoadScorl, 1, 0);
    newGrid->addWidget(picScorl, 1, 1, 1, 3);
    newGrid->addWidget(btnLoadLeft, 2, 0);
    newGrid->addWidget(FlashLeft->view(), 2, 1);
    newGrid->addWidget(btnLoadRight, 2, 2);
    newGrid->addWidget(FlashRight->view(), 2, 3);
    auto* form = new QFormLayout;
    txtAdName = new QLineEdit(fraNew);
    txtCompany = new QLineEdit(fraNew);
    txtAddress = new QLineEdit(fraNew);
    dpStartDate = new DTDatePicker(fraNew);
    dpEndDate = new DTDatePicker(fraNew);
    form->addRow(QStringLiteral("Ad name:"), txtAdName);
    form->addRow(QStringLiteral("Company:"), txtCompany);
    form->addRow(QStringLiteral("Address:"), txtAddress);
    form->addRow(QStringLiteral("Start Date:"), dpStartDate);
    form->addRow(QStringLiteral("End Date:"), dpEndDate);
    // The text fields span all four columns in row 3, and the buttons go in row 4 below them.
    newGrid->addLayout(form, 3, 0, 1, 4);
    // Despite its name, LoadAd is the Save button; its click hands newAd() to the editor.
    LoadAd = new QPushButton(QStringLiteral("&Save"), fraNew);
    btnView = new QPushButton(QStringLiteral("Preview Ad"), fraNew);
    auto* newButtons = new QHBoxLayout;
    newButtons->addStretch();
    newButtons->addWidget(btnView);
    newButtons->addWidget(LoadAd);
    newGrid->addLayout(newButtons, 4, 0, 1, 4);
    top->addWidget(fraNew);

    // "Ads"
    auto* fraAds = new QGroupBox(QStringLiteral("Ads"), this);
    auto* adsBox = new QVBoxLayout(fraAds);
    ListAd = new ListView(fraAds);
    // The order is the order of the values fillList and LoadAdList add after the name: company,
    // address, start, end, status.
    const std::pair<const char*, double> columns[] = {{"Ad Name", 1800}, {"Company Name", 1800}, {"Address", 1800},
                                                      {"Start Date", 1200}, {"End Date", 1200}, {"Status", 900}};
    for (const auto& [text, width] : columns) ListAd->AddColumn(QString::fromLatin1(text), width);
    adsBox->addWidget(ListAd);
    auto* adsButtons = new QHBoxLayout;
    cmdRemove = new QPushButton(QStringLiteral("&Remove"), fraAds);
    // Both icons are kept so the editor's playButton callback can swap them. The button starts as
    // "Stop" because Form_Load marks the rotation as running.
    imgPlay = style()->standardIcon(QStyle::SP_MediaPlay);
    imgStop = style()->standardIcon(QStyle::SP_MediaStop);
    btnPlay = new QPushButton(imgStop, QStringLiteral("Stop"), fraAds);
    adsButtons->addWidget(cmdRemove);
    adsButtons->addStretch();
    adsButtons->addWidget(btnPlay);
    adsBox->addLayout(adsButtons);
    top->addWidget(fraAds);

    // "Ad's properties" and "Settings"
    auto* lower = new QHBoxLayout;
    auto* fraProps = new QGroupBox(QStringLiteral("Ad's properties"), this);
    auto* props = new QGridLayout(fraProps);
    // Returns a slider with its range set: speed 5 to 200, header height and side width 100 to
    // 5000, position 0 to 10000.
    auto slider = [](QWidget* parent, int min, int max) {
        auto* s = new Slider(parent);
        s->SetMin(min);
        s->SetMax(max);
        return s;
    };
    SldSpeed = slider(fraProps, 5, 200);
    sldHeight = slider(fraProps, 100, 5000);
    sldSide = slider(fraProps, 100, 5000);
    SldAdTop = slider(fraProps, 0, 10000);
    // These placeholder captions are replaced by showLoaded and by the editor's label callback,
    // which indexes the labels in this same order.
    lblSpeed = new QLabel(QStringLiteral("Scorl speed: 00"), fraProps);
    lblHeight = new QLabel(QStringLiteral("Header height: 00"), fraProps);
    lblWidth = new QLabel(QStringLiteral("Side content width: 00"), fraProps);
    lblAdTop = new QLabel(QStringLiteral("Ad position"), fraProps);
    int row = 0;
    // Rows 0 to 3 hold each label next to its slider; row is left at 4 for the Active box.
    for (auto [label, s] : {std::pair{lblSpeed, SldSpeed}, std::pair{lblHeight, sldHeight},
                            std::pair{lblWidth, sldSide}, std::pair{lblAdTop, SldAdTop}}) {
        props->addWidget(label, row, 0);
        props->addWidget(s, row++, 1);
    }
    chkAdActive = new QCheckBox(QStringLiteral("Active"), fraProps);
    // Ticked by default, so newAd reports a new ad as active unless the operator unticks the box.
    chkAdActive->setChecked(true);
    props->addWidget(chkAdActive, row, 0);
    // The properties frame gets twice the width of the settings frame.
    lower->addWidget(fraProps, 2);
    auto* fraSettings = new QGroupBox(QStringLiteral("Settings"), this);
    auto* settings = new QVBoxLayout(fraSettings);
    chkView = new QCheckBox(QStringLiteral("Auto preview"), fraSettings);
    chkShowAd = new QCheckBox(QStringLiteral("Show Ad"), fraSettings);
    settings->addWidget(chkView);
    settings->addWidget(chkShowAd);
    settings->addStretch();
    lower->addWidget(fraSettings, 1);
    top->addLayout(lower);
}

// Setting cancel to 1 refuses the unload, so the window and its rotation stay alive while hidden.
void frmAdSett::Form_Unload(int& cancel)
{
    cancel = 1;
    hide();
}

// Ignoring the event keeps the widget open; hiding it is all a close does.
void frmAdSett::closeEvent(QCloseEvent* e)
{
    e->ignore();
    hide();
}

} // namespace station
