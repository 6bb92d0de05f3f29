// The channel dialogs: listing the types and channels of the channel file, adding and deleting them.
#include "frmOnline.h"
#include "core/store/store.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace station {

namespace {

QString selectedText(const QListWidget* list)
{
    const QListWidgetItem* it = list->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

void message(const QString& text, const QString& title)
{
    platform().dialogs().msgBox(text, MsgButtons::OK, MsgIcon::None, title);
}

// Why a channel was not stored: a name the channel file cannot hold as a key (it would read back as a comment, a
// type or another name), or a file that cannot be written.
QString channelNotStored(const QString& name)
{
    const QString t = name.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')) || t.contains(QLatin1Char('=')))
        return QStringLiteral("The channel \"%1\" was not added: a channel name cannot start with \";\" or \"[\" "
                              "and cannot hold \"=\". Please enter a different name.")
            .arg(name);
    return QStringLiteral("The channel \"%1\" was not added: the channel file cannot be written.").arg(name);
}

// Why a channel type was not stored: a name the channel file cannot hold as a type, or a file that cannot be written.
QString typeNotStored(const QString& name)
{
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return QStringLiteral("The channel type \"%1\" was not added: a channel type name cannot hold a line break.")
            .arg(name);
    return QStringLiteral("The channel type \"%1\" was not added: the channel file cannot be written.").arg(name);
}

bool askYes(const QString& text)
{
    return platform().dialogs().msgBox(text, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("DELETE")) ==
           MsgAnswer::Yes;
}

const frmOnlineChannels::Kind kTV{QStringLiteral("frmOnlineTV"),
                                  QStringLiteral("Online TV settings"),
                                  QStringLiteral("OnlineChannel/TV.stx"),
                                  QStringLiteral("Online TV channel "),
                                  QStringLiteral("Ad Online TV channel "),
                                  &IniTV,
                                  &OpenTVList};
const frmOnlineChannels::Kind kRadio{QStringLiteral("frmOnlineRadio"),
                                     QStringLiteral("Online radio settings"),
                                     QStringLiteral("OnlineChannel/Radio.stx"),
                                     QStringLiteral("Online radio channel "),
                                     QStringLiteral("Ad Online radio channel "),
                                     &IniRadio,
                                     &OpenRadioList};

} // namespace

frmOnlineTV::frmOnlineTV() : frmOnlineChannels(kTV) {}
void frmOnlineTV::unloadSelf() { Forms::unload<frmOnlineTV>(); }
frmOnlineRadio::frmOnlineRadio() : frmOnlineChannels(kRadio) {}
void frmOnlineRadio::unloadSelf() { Forms::unload<frmOnlineRadio>(); }

frmOnlineChannels::frmOnlineChannels(const Kind& kind) : kind_(kind)
{
    setObjectName(kind_.objectName);
    setWindowTitle(kind_.caption);
    buildDesign();
}

frmOnlineChannels::~frmOnlineChannels() = default;

void frmOnlineChannels::Form_Load() { LoadChannelTypes(); }

// The operator's close destroys the dialog; its status timer goes with it, the stream on the air does not.
void frmOnlineChannels::closeEvent(QCloseEvent* e)
{
    e->accept();
    unloadSelf();
}

void frmOnlineChannels::makeFolder() const
{
    QDir().mkpath(QFileInfo(platform().path(kind_.file)).absolutePath());
}

void frmOnlineChannels::LoadChannelTypes()
{
    kind_.bind();
    ListType->clear();
    cmbType->clear();
    const QStringList types = store().sectionNames();
    for (const QString& t : types) {
        ListType->addItem(t);
        cmbType->addItem(t);
    }
    lblType->setText(QStringLiteral("Channel's type (%1)").arg(ListType->count()));
}

void frmOnlineChannels::showChannelCount()
{
    lblType->setText(QStringLiteral("Channel's type (%1)").arg(ListType->count()));
    lblChannel->setText(QStringLiteral("Channels (%1)").arg(ListChannel->count()));
}

void frmOnlineChannels::ListType_Click()
{
    ListChannel->clear();
    const int row = ListType->currentRow();
    if (row >= 0) {
        // The section at the entry's place in the file, as the list was made from it.
        const IniKeys keys = store().Sections().Item(row + 1).Keys();
        const int n = keys.Count();
        for (int i = 1; i <= n; ++i) ListChannel->addItem(keys.Item(i).Name());
    }
    showChannelCount();
}

void frmOnlineChannels::ListChannel_Click()
{
    const QListWidgetItem* it = ListChannel->currentItem();
    ChannelURL = store().ReadValue(selectedText(ListType), it ? it->text() : QString());
    if (chkPreview->isChecked() && Preview) Preview->setUrl(ChannelURL);
}

void frmOnlineChannels::ThemedButton2_Click()
{
    const QString name = platform().dialogs().inputBox(QStringLiteral("Please enter a new channel type name"),
                                                       QStringLiteral("Add channel type"));
    if (name.isEmpty()) return;
    makeFolder();
    const QString title = QStringLiteral("Online channel");
    // A name already there (in any letter case) adds nothing.
    if (store().sectionNames().contains(name, Qt::CaseInsensitive)) {
        message(QStringLiteral("The channel type \"%1\" was not added: there is already a channel type of that name.")
                    .arg(name),
                title);
        return;
    }
    // The store says nothing of a write that failed: the type was added only if the file holds one more now.
    const int before = store().Sections().Count();
    store().Sections().Add(name);
    if (store().Sections().Count() != before + 1) {
        message(typeNotStored(name), title);
        return;
    }
    message(QStringLiteral("A new channel type hasbeen added"), title);
    LoadChannelTypes();
}

void frmOnlineChannels::ThemedButton4_Click()
{
    const QString title = QStringLiteral("Add new channel");
    if (cmbType->currentText().isEmpty()) {
        message(QStringLiteral("Please select a channel type"), title);
        return;
    }
    if (txtChannelName->text().isEmpty()) {
        message(QStringLiteral("Please enter a channel name"), title);
        return;
    }
    if (txtURL->text().isEmpty()) {
        message(QStringLiteral("Please enter streaming URL"), title);
        return;
    }
    makeFolder();
    // The fields keep their texts; listing the types again must not take the typed type away.
    const QString type = cmbType->currentText();
    const QString name = txtChannelName->text();
    if (!store().WriteValue(type, name, txtURL->text())) {
        message(channelNotStored(name), title);
        return;
    }
    LoadChannelTypes();
    cmbType->setCurrentText(type);
    message(QStringLiteral("A new channel has bee"), title);
}

void frmOnlineChannels::cmdRemove_Click()
{
    if (!askYes(QStringLiteral("Are You Sure you wnat to Delete this channel type?"))) return;
    const QString type = selectedText(ListType);
    if (!type.isEmpty()) store().Sections().Remove(type);
    LoadChannelTypes();
}

void frmOnlineChannels::ThemedButton1_Click()
{
    if (!askYes(QStringLiteral("Are You Sure you wnat to Delete this channel ?"))) return;
    const int row = ListType->currentRow();
    const QString channel = selectedText(ListChannel);
    if (row >= 0 && ListType->item(row)->isSelected() && !channel.isEmpty())
        store().Sections().Item(row + 1).Keys().Remove(channel);
    ListType_Click();
}

} // namespace station
