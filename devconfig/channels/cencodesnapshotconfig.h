// The snapshot encoding of a channel (type 43, the stream encoding record):
// the resolution, the picture quality and the interval of timed snapshots.
// "Encode Config" keeps it as a hidden child without a tab.
#pragma once

#include "channelrecords.h"
#include "devconfig/system/cconfigpagebase.h"

namespace Ui {
class CEncodeSnapShotConfig;
}

class CEncodeSnapShotConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CEncodeSnapShotConfig(QWidget *parent = nullptr);
    ~CEncodeSnapShotConfig() override;

    Ui::CEncodeSnapShotConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    ChannelRecords::ResolutionTable m_resolution{};
    Ui::CEncodeSnapShotConfig *ui = nullptr;
    tagKestrin_EncodeMediaConfig *_config = nullptr;
};
