// The channel dialogs' broadcast: the preview player, "Start broadcast", "Stop broadcast" and the status line.
#include "frmOnline.h"
#include "online_output.h"
#include <QLabel>
#include <QListWidget>

namespace station {

void frmOnlineChannels::ThemedButton5_Click()
{
    if (Preview) Preview->stop();
    const QListWidgetItem* it = ListChannel->currentItem();
    OnlineBroadcast& b = onlineBroadcast();
    b.start(ChannelURL, it && it->isSelected() ? it->text() : QString());
    lblStatus->setText(b.status());
    Timer1->setEnabled(true);
}

// Always takes the stream off the air and gives the programme its sound back, whatever the stream is doing.
void frmOnlineChannels::ThemedButton6_Click()
{
    if (OnlineBroadcast* b = onlineBroadcastIfLoaded()) b->stop();
    Timer1->setEnabled(false);
}

void frmOnlineChannels::Timer1_Timer()
{
    OnlineBroadcast* b = onlineBroadcastIfLoaded();
    lblStatus->setText(b ? b->status() : QStringLiteral("The output window is closed: nothing is on the air"));
}

} // namespace station
