// Only one instance of a program name may run per user.  The instance that
// holds the named lock "SystemObject_<name>" in the user's runtime folder
// runs; another user's runtime folder is another lock, so users on one
// machine never turn each other away.
//
// The lock is an advisory lock on an open file: the system drops it with the
// process, so a crash never locks the program out, and it is not handed on
// to programs this one starts.
#pragma once

#include <QString>

class CSingleInstanceGuard
{
public:
    // runtimeFolder empty: the user's runtime folder.
    explicit CSingleInstanceGuard(const QString &applicationName, const QString &runtimeFolder = QString());
    ~CSingleInstanceGuard();
    CSingleInstanceGuard(const CSingleInstanceGuard &) = delete;
    CSingleInstanceGuard &operator=(const CSingleInstanceGuard &) = delete;

    // True when this process now holds the guard.
    bool acquire();
    bool isHeld() const { return m_fd >= 0; }
    // Gives the guard up (also done by the destructor); the restart does this
    // before it starts the new process so the new one is not turned away.
    void release();

    static QString segmentKey(const QString &applicationName);
    // The user's runtime folder: XDG_RUNTIME_DIR, else a private folder of
    // the user's under the temporary folder.
    static QString userRuntimeFolder();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
