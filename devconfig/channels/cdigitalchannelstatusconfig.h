// The read-only "Channel Status" page of a recorder (type 70): for each
// digital channel its name, the largest and the current resolution of the
// remote device, and the state of the recorder's link to it.  It saves
// nothing: Apply and OK are hidden, Cancel goes back to the panel.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

class QStandardItemModel;
struct tagKestrin_NetDecorderChnStatusAll;
struct tagKestrin_NetDecorderChnStatus;
namespace Ui {
class CDigitalChannelStatusConfig;
}

class CDigitalChannelStatusConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CDigitalChannelStatusConfig(QWidget *parent = nullptr);
    ~CDigitalChannelStatusConfig() override;

    Ui::CDigitalChannelStatusConfig *form() const { return ui; }
    QStandardItemModel *model() const { return m_ChannelStatusModel; }

    // The four cells of one entry as the table shows them.
    static QStringList rowTexts(const tagKestrin_NetDecorderChnStatus &entry);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;

private:
    void limitUi();
    void fillTable();

    Ui::CDigitalChannelStatusConfig *ui = nullptr;
    QStandardItemModel *m_ChannelStatusModel = nullptr;
    tagKestrin_NetDecorderChnStatusAll *_config = nullptr;
};
