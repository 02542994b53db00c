// The decoder page's panel for the digital channels of one decoder: channel,
// enable, link mode, stay time and the list of network configurations.  It
// is a laid-out, wired shell: no record is read or written and nothing is
// sent to the device; the slots below are where a data binding would hang.
// Close (and the title bar's close) hides it; the page shows the same panel
// again with its controls as they were left.
#pragma once

#include "ui_cdigichannelcfgpanel.h"

#include <QDialog>

class QDropEvent;
class QTreeWidgetItem;

class CDigiChannelCfgPanel : public QDialog, public Ui_CDigiChannelCfgPanel
{
    Q_OBJECT
public:
    explicit CDigiChannelCfgPanel(QWidget *parent = nullptr);

    void setDecoder(long decId);
    void translations();
    void updateUIEnable(bool enable);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onUpdateConfig();
    void onBtnUpdate();
    void onBtnSave();
    void onBtnDelete();
    void onBtnInsert();
    void onBtnCancel();
    void onEnableChanged(bool checked);
    void onTimeCheckChanged(bool checked);
    void onSingleCfgNumChanged(const QString &text);
    void onStayTimeChanged(const QString &text);
    void onStayTimeChanged();
    void onCurrentChannelChanged(int index);
    void onDropEvent(QDropEvent *event);
    void onLinkModeChanged(int index);
    void onTreeItemClicked(QTreeWidgetItem *item, int column);
    void onTreeItemDoubleClicked(QTreeWidgetItem *item, int column);

private:
    long m_currentDecId = 0;
    int m_nCurrentChannelId = 0;
};
