// The "Channel Mode" page of a recorder (type 71): the modes the recorder
// offers, each a fixed split of analog and digital channels by resolution,
// as a table with one check per row, with the playback channel numbers of
// the checked mode.  On recorders with the custom channel capability the
// operator may also pick a channel count and, in a grid of channel tiles,
// move the boundary between the analog block in front and the digital block
// behind it, within the mode's maxima.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QMap>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QModelIndex;
class QStandardItemModel;
class CChnDAModeWnd;
struct tagKestrin_ChannelModeConfig;
namespace Ui {
class CChannelModeConfig;
}

class CChannelModeConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CChannelModeConfig(QWidget *parent = nullptr);
    ~CChannelModeConfig() override;

    Ui::CChannelModeConfig *form() const { return ui; }
    QStandardItemModel *model() const { return m_ChannelModeModel; }
    QButtonGroup *countButtons() const { return m_radioGroup; }
    QGridLayout *tileLayout() const { return m_displayLayout; }
    const QMap<int, CChnDAModeWnd *> &tiles() const { return m_chnWndMap; }
    int selectedMode() const { return m_nCheckItem; }
    int customCount() const { return m_CustomChnNum; }

    // Whether the bound device has the custom channel capability, and the
    // "KEVR" prefix of its analog channels.
    static bool hasCustomCapability();
    static bool hasKevrCapability();

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onClickedDevicesTable(const QModelIndex &index);
    void onCheckBoxCustomClicked();
    void onButtonGroupClicked(int id);
    void SetChannelMode(int nChnNum);
    void RefushAllChannelMode();
    void RefushChannelMode(int nChm);
    bool CheckChannelModule(int nChannel);
    void onUpdateChannelMode(int nId);
    void ChangeChannelMode(int nChm);

private:
    void limitUi();
    void setTableViewInfo();
    void showPlaybackInfo(int mode);
    void SetChannelView(int mode);
    void updateLayout(int n);
    void CustomInit();
    // The record's stored split as the tiles' kinds and toggle states.
    void tilesFromRecord();
    CChnDAModeWnd *addTile(int position);
    void setCustomVisible(bool visible);
    void uncheckCountButtons();

    Ui::CChannelModeConfig *ui = nullptr;
    tagKestrin_ChannelModeConfig *_config = nullptr;
    QStandardItemModel *m_ChannelModeModel = nullptr;
    QStringList m_headers;
    int m_nCheckItem = -1;
    QButtonGroup *m_radioGroup = nullptr;
    bool m_bEnableModCus = false;
    int m_CustomChnNum = 0;
    int nCustomChannelMode = 0;
    int nAnalogCount = 0;
    QGridLayout *m_displayLayout = nullptr;
    QMap<int, CChnDAModeWnd *> m_chnWndMap;
    // A count was chosen since the last read: only then does a save carry
    // the custom split; else the stored one goes back as it came.
    bool m_bCountChosen = false;
};
