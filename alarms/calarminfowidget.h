// The "Alarm Info" page: the alarms received since start-up, one row per
// start or end of an alarm, with their processing status.  The rows and the
// counts live in the shared alarm list model; the page shows them and lets
// the operator mark rows processed and clear the list.
#pragma once

#include "shell/cdropwidget.h"

#include <QModelIndex>

class QComboBox;
class QTableView;
class QToolButton;

class CAlarmInfoWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CAlarmInfoWidget(QWidget *parent = nullptr);

    QTableView *tableView() const { return _alarmInfoview; }
    QToolButton *countButton() const { return btnAlarmInfoNum; }
    QToolButton *clearButton() const { return m_btnClear; }
    int maxAlarmInfoNum() const { return nAlarmInfoNum; }

public slots:
    void onUpdateAlarmNum(int total, int unprocessed);
    void onProcessAllInfo();
    void onItemDoubleClicked(const QModelIndex &index);
    void onLogsNumChanged(int index);
    // The list length chosen on the basic settings page; the model enforces
    // it from the setting.
    void setMaxAlarmInfoNum(int count);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    void fitCountButton();
    QTableView *_alarmInfoview = nullptr;
    QToolButton *btnAlarmInfoNum = nullptr;
    QToolButton *m_btnClear = nullptr;
    QComboBox *m_logsNum = nullptr;
    int nAlarmInfoNum = 0;
};
