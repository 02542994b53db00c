// Shared run-time state of the program.  Created on first use and kept until
// the process ends.
#pragma once

#include <QObject>
#include <QString>

class CGlobalData : public QObject
{
    Q_OBJECT
public:
    static CGlobalData *Instance();

    void SetSoundPath(const QString &path);
    QString GetSoundPath() const;

    void SetResumePreviewState(bool state);
    bool GetResumePreviewState() const;

    // The logged-in user's name as operation-log rows carry it; "admin" until
    // an interactive login sets it.
    static QString _User;

private:
    CGlobalData() = default;

    QString m_soundPath;
    bool m_resumePreview = false;
};
