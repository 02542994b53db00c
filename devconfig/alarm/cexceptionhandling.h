// The exception handling page (type 46): how a device reacts to its own
// faults (storage missing, low on space or failed, an IP address conflict,
// the network down).  The event list picks the event the controls show; each
// event has its switch and reactions, and some one more setting: the lower
// limit of free space, the reboot after a storage failure, or the channels
// that record while the network is down.  Only the shown event's entry is
// written back.
#pragma once

#include "calarmlinkpage.h"

struct tagKestrin_ExceptionHandling;
struct tagKestrin_EventHandler;
namespace Ui {
class CExceptionHandling;
}

class CExceptionHandling : public CAlarmLinkPage
{
    Q_OBJECT
public:
    // The events, by the number their list items carry.
    enum Event { StorageNotExist = 0, StorageLowSpace = 1, StorageFailure = 2, IpConflict = 3, NetworkAbort = 4 };

    explicit CExceptionHandling(QWidget *parent = nullptr);
    ~CExceptionHandling() override;

    Ui::CExceptionHandling *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onEventSelected(int index);
    void onSelectRecordChannel(int index);
    void onEnableChannelRecord(int state);
    void onEnableFunction(int state);

private:
    struct Entry {
        bool *enable = nullptr;
        tagKestrin_EventHandler *handler = nullptr;
    };
    Entry entryOf(int event) const;
    int shownEvent() const;
    int recordChannels() const;
    QString recordChannelText(int channel, bool on) const;
    void limitUi();

    Ui::CExceptionHandling *ui = nullptr;
    tagKestrin_ExceptionHandling *_config = nullptr;
    // Whether the record channel list holds the network abort entry's
    // channels as this load read them: only then does a save rewrite them.
    bool m_recordListFilled = false;
};
