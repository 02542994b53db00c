// The "Version" tab of the record-plan page: the installed record-plan
// program's name and version from the version file, and the most channels a
// plan may hold.  Filled once, when it is built.
#pragma once

#include <QWidget>

class QLabel;

class CRecordPlanVersionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CRecordPlanVersionWidget(QWidget *parent = nullptr);
    ~CRecordPlanVersionWidget() override;

private:
    QLabel *m_labelName = nullptr;
    QLabel *m_labelMaxSupportChannels = nullptr;
    QLabel *m_labelVersion = nullptr;
};
