// The channel dialogs' controls. Places and sizes in twips.
#include "frmOnline.h"
#include "platform/platform.h"
#include "platform/twips.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace station {

namespace {

// Converts a twips measure to pixels with the monitors' horizontal twips-per-pixel factor; tops
// and heights go through the same factor, so horizontal and vertical twips scale alike.
int px(double twips) { return twipsToPixels(twips, platform().monitors().twipsPerPixelX()); }

// Places a widget at a twips position relative to its parent and returns it, so each control is
// created, placed and stored in one statement.
template <class W>
W* put(W* w, int left, int top, int width, int height = 0)
{
    w->move(px(left), px(top));
    // With a height, the widget gets both dimensions; with the default height of 0, only its width
    // is fixed and its height stays the widget's own, as for the labels and the check box.
    if (height) w->resize(px(width), px(height));
    else w->setFixedWidth(px(width));
    return w;
}

} // namespace

void frmOnlineChannels::buildDesign()
{
    // The dialog has a fixed size, so the twips places below never shift with resizing.
    setFixedSize(px(9720), px(6240));

    lblType = put(new QLabel(QStringLiteral("Channel's type(00)"), this), 120, 120, 2880);
    ListType = put(new QListWidget(this), 120, 360, 2880, 2400);
    lblChannel = put(new QLabel(QStringLiteral("Channels (00)"), this), 120, 2880, 2880);
    ListChannel = put(new QListWidget(this), 120, 3120, 2880, 3000);

    lblPreview = put(new QLabel(QStringLiteral("Preview"), this), 3120, 120, 3480);
    Preview = platform().createMediaPlayer(this);
    // The player's view widget takes the place, not the player object itself.
    put(Preview->view(), 3120, 360, 3480, 2640);
    // The preview is for the operator's eyes: its sound would go out with the programme.
    Preview->setMute(true);
    chkPreview = put(new QCheckBox(QStringLiteral("Preview"), this), 3120, 3060, 3480);
    lblStatus = put(new QLabel(QStringLiteral("Channel name"), this), 3120, 3360, 3480, 480);
    lblStatus->setWordWrap(true);

    // Start and Stop sit inside the broadcast group box, so their places are counted from the
    // box's corner, not the dialog's.
    fraBroadcast = put(new QGroupBox(kind_.broadcastFrame, this), 3120, 3960, 3480, 960);
    ThemedButton5 = put(new QPushButton(QStringLiteral("Start broadcast"), fraBroadcast), 120, 360, 1560, 420);
    ThemedButton6 = put(new QPushButton(QStringLiteral("Stop broadcast"), fraBroadcast), 1800, 360, 1560, 420);
    fraDelete = put(new QGroupBox(QStringLiteral("Delete"), this), 3120, 5040, 3480, 1080);
    cmdRemove = put(new QPushButton(QStringLiteral("Delete this channel type"), fraDelete), 120, 300, 3240, 330);
    ThemedButton1 = put(new QPushButton(QStringLiteral("Delete this channel "), fraDelete), 120, 660, 3240, 330);

    fraAdd = put(new QGroupBox(kind_.addFrame, this), 6720, 120, 2880, 6000);
    put(new QLabel(QStringLiteral("Channel type"), fraAdd), 120, 360, 2640);
    cmbType = put(new QComboBox(fraAdd), 120, 600, 2640, 330);
    cmbType->setEditable(true);
    cmbType->setInsertPolicy(QComboBox::NoInsert);
    put(new QLabel(QStringLiteral("Channel name"), fraAdd), 120, 1080, 2640);
    txtChannelName = put(new QLineEdit(fraAdd), 120, 1320, 2640, 330);
    put(new QLabel(QStringLiteral("Streaming URL"), fraAdd), 120, 1800, 2640);
    txtURL = put(new QLineEdit(fraAdd), 120, 2040, 2640, 330);
    ThemedButton4 = put(new QPushButton(QStringLiteral("&Add channel"), fraAdd), 120, 2640, 2640, 420);
    ThemedButton2 = put(new QPushButton(QStringLiteral("Add new channel type"), fraAdd), 120, 3180, 2640, 420);
    ThemedButton3 = put(new QPushButton(QStringLiteral("Preview"), fraAdd), 120, 3720, 2640, 420);

    // Timer1 refreshes lblStatus once a second from the broadcast's status; Start broadcast
    // enables it and Stop broadcast disables it.
    Timer1 = platform().clock().makeTimer(1000, [this] { Timer1_Timer(); });

    // The operator's clicks run the handlers; lists filled from code run nothing.
    connect(ListType, &QListWidget::itemClicked, this, [this] { ListType_Click(); });
    connect(ListChannel, &QListWidget::itemClicked, this, [this] { ListChannel_Click(); });
    connect(ThemedButton1, &QPushButton::clicked, this, [this] { ThemedButton1_Click(); });
    connect(ThemedButton2, &QPushButton::clicked, this, [this] { ThemedButton2_Click(); });
    connect(ThemedButton4, &QPushButton::clicked, this, [this] { ThemedButton4_Click(); });
    // Start broadcast stops the preview and sends the selected channel's text, or an empty caption
    // when none is selected, to the broadcast.
    connect(ThemedButton5, &QPushButton::clicked, this, [this] { ThemedButton5_Click(); });
    connect(ThemedButton6, &QPushButton::clicked, this, [this] { ThemedButton6_Click(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
}

} // namespace station
