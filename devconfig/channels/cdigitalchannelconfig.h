// The "Digital Channel" page of a recorder (type 63): for one digital (IP)
// channel at a time whether it is used, its time synchronisation, its decode
// delay policy, its link mode (one chosen remote device, or a tour over
// several) and the table of remote devices behind it, which are added and
// edited through the remote channel dialog.  With the whole recorder bound
// the list offers "All", and saving copies the first channel to every other.
// The page relays the window's remote-channel answers to its dialog.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

class QModelIndex;
class QStandardItemModel;
class QStandardItem;
class CRemoteChannelDlg;
struct tagKestrin_DigitalChannelConfig;
struct tagKestrin_NetDecorderConfigV3;
struct tagKestrin_NetDigitChnConfig;
namespace Ui {
class CDigitalChannelConfig;
}

class CDigitalChannelConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CDigitalChannelConfig(QWidget *parent = nullptr);
    ~CDigitalChannelConfig() override;

    Ui::CDigitalChannelConfig *form() const { return ui; }
    QStandardItemModel *model() const { return m_NetConfigModel; }
    CRemoteChannelDlg *remoteChannelDialog() const { return m_remoteChannelDlg; }
    // Forgets that the record was read (a container closing the page).
    void forgetRead() { m_bHasGetConfig = false; }

    // Remote devices one digital channel takes.
    static constexpr int kMaxEntries = 32;

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // Failed reads of the remote channel dialog (its abilities, its search)
    // go to the dialog; the page's own as the base tells them.
    void onNotifyUpdateResult(int nType, int nResult) override;
    void onChangedChannel(int index);
    void onChangedMode(int index);
    void onSetBtnEnable(int state);
    void onBtnAdd();
    void onBtnDelete();
    void onClickedRow(const QModelIndex &index);
    void onDoubleClickedRow(const QModelIndex &index);
    void onTourTimeChanged(const QString &text);
    void onTourTimeEditingFinished();

signals:
    void updateDigRemoteChannelConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDigRemoteChannelSearchDevice(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult,
                                            int nSize);
    void updateDigitalChannelModifyDeviceIP(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void saveTaken() override;

private:
    void showTourTime(int32_t seconds);
    void limitUi();
    void showNetConfigInfo(int channel);
    void saveNetConfigInfo(int channel);
    void saveNetConfig(int mode);
    void isShowTimeBox(bool show);
    void lockTimeMode();
    // The channel the list chose, "All" counting as channel 0.
    int chosenChannel() const;
    tagKestrin_NetDigitChnConfig &block(int channel) const;
    void rebuildSelect(int channel);
    QList<QStandardItem *> rowItems(int position, const tagKestrin_NetDecorderConfigV3 &entry) const;
    void setRowTexts(int row, const tagKestrin_NetDecorderConfigV3 &entry);
    bool rowChecked(int row) const;
    // The entry a table row shows, and the row that shows an entry; -1 none.
    int entryOfRow(int row) const;
    int rowOfEntry(int entry) const;
    // The channel's first entry without a device; -1 when all are taken.
    int freeEntry(int channel) const;
    void updateAddButton();
    bool channelEditable() const;

    bool m_bHasGetConfig = false;
    CRemoteChannelDlg *m_remoteChannelDlg = nullptr;
    Ui::CDigitalChannelConfig *ui = nullptr;
    tagKestrin_DigitalChannelConfig *_config = nullptr;
    QStandardItemModel *m_NetConfigModel = nullptr;
    int m_nLastMode = 0;
    // The decode policy shown for the channel as read (-1: none).
    int m_decodeShown = -1;
    bool m_bHideZone = false;
    bool m_bSync = false;
    bool m_bZoneTime = false;
    int m_nChannelLast = -1;
    long _lDeviceID = 0;
    int m_nCurSelectItem = -1;
    bool m_bSelect[64][64] = {};
    // The digital channels the record describes, within 0..64.
    int m_nDigCount = 0;
    // Whether the last read answered good: the channel's controls stay
    // disabled after a failed one.
    bool m_bReadGood = false;
    // The shown channel is in use and may be edited (the enable rule's state).
    bool m_bChannelOn = false;
};
