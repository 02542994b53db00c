// Snapshots the device stores for one channel (configuration type 38): the
// pictures taken before an event, the mode and the week plan of snapshot
// types.  It configures one channel at a time: a window bound to every
// channel (-1) is first bound to the first channel.
#pragma once

#include "cweekplanpage.h"

struct tagKestrin_SnapshotConfig;
class QLineEdit;

class CSnapConfig : public CWeekPlanPage
{
    Q_OBJECT
public:
    explicit CSnapConfig(QWidget *parent = nullptr);

    QLineEdit *preSnap() const { return lineEditPreRecord; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // Keeps the field at 1 to 3 pictures.
    void onPrePictureChanged(const QString &text);

protected:
    int32_t *modeField() override;
    void showEvent(QShowEvent *event) override;

private:
    tagKestrin_SnapshotConfig *_config = nullptr;
    QLineEdit *lineEditPreRecord = nullptr;
};
