#pragma once
// frmOnlineTV ("Online TV settings") and frmOnlineRadio ("Online radio settings"): one design over two channel files,
// OnlineChannel/TV.stx and OnlineChannel/Radio.stx. A channel file is INI text: a section per channel type, a key per
// channel, its streaming address as the value. The dialogs list and edit the channels, preview one in their own
// player, and put the clicked channel on the air on the output window over the muted programme (OnlineBroadcast).
// Child windows of the control window; closing one unloads it, and a stream on the air goes on.
//
// Split by concern: frmOnline.cpp (channel lists and editing), frmOnline_broadcast.cpp (preview, start, stop,
// status), frmOnline_layout.cpp (the controls).
#include "platform/clock.h"
#include "platform/media_player.h"
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace station {

class IniFile;

class frmOnlineChannels : public QWidget {
    Q_OBJECT
public:
    // What tells the two dialogs apart.
    struct Kind {
        QString objectName, caption, file;   // file: below the program's folder
        QString broadcastFrame, addFrame;    // captions of the start/stop frame and of the add frame
        IniFile& (*store)();
        void (*bind)();
    };
    explicit frmOnlineChannels(const Kind& kind);
    ~frmOnlineChannels() override;

    void Form_Load();

    // Lists the channel types (LoadTVChannel / LoadradioChannel).
    void LoadChannelTypes();

    // --- Controls -----------------------------------------------------------------------------------------------
    QListWidget* ListType = nullptr;
    QLabel* lblType = nullptr;
    QListWidget* ListChannel = nullptr;
    QLabel* lblChannel = nullptr;
    QGroupBox* fraBroadcast = nullptr;      // "Online TV channel "
    QPushButton* ThemedButton5 = nullptr;   // "Start broadcast"
    QPushButton* ThemedButton6 = nullptr;   // "Stop broadcast"
    QGroupBox* fraDelete = nullptr;         // "Delete"
    QPushButton* cmdRemove = nullptr;       // "Delete this channel type"
    QPushButton* ThemedButton1 = nullptr;   // "Delete this channel "
    QGroupBox* fraAdd = nullptr;            // "Ad Online TV channel "
    QComboBox* cmbType = nullptr;
    QLineEdit* txtChannelName = nullptr;
    QLineEdit* txtURL = nullptr;
    QPushButton* ThemedButton4 = nullptr;   // "&Add channel"
    QPushButton* ThemedButton2 = nullptr;   // "Add new channel type"
    QPushButton* ThemedButton3 = nullptr;   // "Preview" (no action)
    QCheckBox* chkPreview = nullptr;
    QLabel* lblPreview = nullptr;
    std::unique_ptr<MediaPlayer> Preview;
    QLabel* lblStatus = nullptr;
    std::unique_ptr<Timer> Timer1;          // 1000 ms: the status of the stream on the air

    // The address of the channel last clicked; empty until one is.
    QString ChannelURL;

    // --- Handlers (public so that tests raise them as the operator's clicks would) -------------------------------
    void ListType_Click();
    void ListChannel_Click();
    void ThemedButton2_Click();   // "Add new channel type"
    void ThemedButton4_Click();   // "&Add channel"
    void cmdRemove_Click();       // "Delete this channel type"
    void ThemedButton1_Click();   // "Delete this channel "
    void ThemedButton5_Click();   // "Start broadcast"
    void ThemedButton6_Click();   // "Stop broadcast"
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* e) override;
    virtual void unloadSelf() = 0;

private:
    void buildDesign();
    IniFile& store() const { return kind_.store(); }
    // The channel folder is made before the first write, so that the first channel is kept.
    void makeFolder() const;
    void showChannelCount();

    Kind kind_;
};

class frmOnlineTV : public frmOnlineChannels {
    Q_OBJECT
public:
    frmOnlineTV();
    void LoadTVChannel() { LoadChannelTypes(); }

protected:
    void unloadSelf() override;
};

class frmOnlineRadio : public frmOnlineChannels {
    Q_OBJECT
public:
    frmOnlineRadio();
    void LoadradioChannel() { LoadChannelTypes(); }

protected:
    void unloadSelf() override;
};

} // namespace station
