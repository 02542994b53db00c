// The side panel of the alarm link project editor: the number of the active
// pane and a field for the alarm video number bound to it.  Return in the
// field hands the number and the pane to the editor.
#pragma once

#include "ui_alarmlinkchannelset.h"

#include <QWidget>
#include <memory>

class CAlarmLinkChannelSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAlarmLinkChannelSetWidget(QWidget *parent);
    ~CAlarmLinkChannelSetWidget() override;

    // The pane whose number the panel shows (0 for the first).
    int paneIndex() const { return m_wNum; }
    Ui::alarmlinkchannelset *form() const { return ui.get(); }

signals:
    void updateVideoNum(QString vNum, int wNum);

public slots:
    void setWndNum(QString vNum, int num);
    void getVideoNum();

private:
    int m_wNum = 0;
    std::unique_ptr<Ui::alarmlinkchannelset> ui;
};
