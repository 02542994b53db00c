// Timed snapshots of every playing window.
#pragma once

#include <QObject>

class CAutoCapture : public QObject
{
    Q_OBJECT
public:
    static CAutoCapture *Instance();
    static void UnInstance();

    bool isEnabled() const { return m_enabled; }
    int intervalSeconds() const { return m_intervalSeconds; }

public slots:
    void onAutoCapture(bool enable, int intervalSeconds);

private:
    CAutoCapture() = default;
    static CAutoCapture *s_instance;
    bool m_enabled = false;
    int m_intervalSeconds = 0;
};
