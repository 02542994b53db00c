// The "Alarm Config" page: a tab container whose only tab holds the global
// alarm switches.
#pragma once

#include "shell/cdropwidget.h"

class CAlarmGlobalConfigWidget;
class QTabWidget;

class CAlarmConfigWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CAlarmConfigWidget(QWidget *parent = nullptr);

    QTabWidget *tabWidget() const { return m_tabs; }
    CAlarmGlobalConfigWidget *globalConfig() const { return m_global; }

private:
    QTabWidget *m_tabs = nullptr;
    CAlarmGlobalConfigWidget *m_global = nullptr;
};
