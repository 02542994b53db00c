// The local volumes that recordings may go to, and their sizes.  A volume
// is offered only when it is mounted, ready and writable, is not a pseudo
// file system, and the probe folder "vodarezi/" can be made at its root and
// removed again.  Paths always end in "/".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CVolumeProbe
{
public:
    struct Space
    {
        quint64 totalGiB = 0; // whole GiB, rounded down
        quint64 freeGiB = 0;
    };

    // Mounted, ready, writable volumes in the system's order, pseudo file
    // systems dropped.  The probe folder is not tried here: see probe().
    static QStringList volumes();
    // The volume that holds the system ("/").
    static QString systemVolume();
    // Total and free space in whole GiB; empty when the volume cannot be
    // asked.
    static std::optional<Space> spaceGiB(const QString &path);
    // Makes path + "vodarezi/" and removes it again; false when the folder
    // cannot be made, also when a folder of that name already stands there.
    static bool probe(const QString &path);

    // Tests: stand-in volumes (folders that exist) with set sizes in bytes.
    // volumes() lists exactly these, systemVolume() gives `system`, and
    // spaceGiB() answers from the set sizes for them.
    struct FakeVolume
    {
        QString path;
        quint64 totalBytes = 0;
        quint64 freeBytes = 0;
        bool unreadable = false; // the size query fails
    };
    static void setFakeVolumesForTest(const QList<FakeVolume> &volumes, const QString &system);
    static void clearFakeVolumesForTest();

    static QString withSlash(const QString &path);
};
