// The tool button of a record row.  It carries the identity of its record
// (device, channel, file name), so a click finds the record's row again
// wherever sorting has moved it.
#pragma once

#include <QString>
#include <QToolButton>

class CPlaybackListButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CPlaybackListButton(QWidget *parent = nullptr) : QToolButton(parent) {}

    void setRecordInfo(long deviceId, int channel, const QString &fileName)
    {
        m_lDeviceID = deviceId;
        m_nChannel = channel;
        m_strFileName = fileName;
    }
    long getDeviceID() const { return m_lDeviceID; }
    int getChannel() const { return m_nChannel; }
    QString getFileName() const { return m_strFileName; }

private:
    long m_lDeviceID = -1;
    int m_nChannel = -1;
    QString m_strFileName;
};
