// The plate detection alarm of a channel (type 72): whether the alarm is
// armed, the plate parameters (the area in which plates are looked for,
// dragged over a picture captured from the channel, the plate widths and
// the local plate prefix), the event interval and what the alarm links.
// The Sensitivity list is bound to no field of the record.
#pragma once

#include "csmartalarmpage.h"

struct tagKestrin_PlateDetectConfig;
class CLPRConfig;
namespace Ui {
class CLPRDetectConfig;
}

class CLPRDetectConfig : public CSmartAlarmPage
{
    Q_OBJECT
public:
    explicit CLPRDetectConfig(QWidget *parent = nullptr);
    ~CLPRDetectConfig() override;

    Ui::CLPRDetectConfig *form() const { return ui; }
    CLPRConfig *plateDialog() const { return _lprConfig; }

signals:
    // Asks for a picture of the channel being configured; the answer comes
    // back to onUpdateCapturePic.
    void catchPicture();

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // The Lpr Info "Setting" button.
    void onBtnLprInfoSetting();
    // A captured picture: opens the plate dialog on it while this page shows
    // and the dialog is closed.
    void onUpdateCapturePic(const QString &path);

private:
    Ui::CLPRDetectConfig *ui = nullptr;
    tagKestrin_PlateDetectConfig *_config = nullptr;
    CLPRConfig *_lprConfig = nullptr;
};
