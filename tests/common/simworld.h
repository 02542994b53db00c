// A world for tests that need the whole client stack: a private program
// folder, the simulated client library (fresh data, optionally the test
// device catalogue, short device latency), the log writer made on the GUI
// thread as start-up makes it, the gateway, and "admin" logged in.
#pragma once

#include "core/cgloballogic.h"
#include "queuedspy.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <vector>
#include <memory>

namespace ZorvikTest {

class SimWorld
{
public:
    // UserLogFolder: the log writer finds logs.db in the logged-in user's
    // folder, as the program does, instead of in path().
    enum Option { NoCatalogue = 0x0, TestCatalogue = 0x1, NoLogin = 0x2, UserLogFolder = 0x4 };

    // False when something could not be set up; the caller fails the test.
    bool setUp(int options = TestCatalogue)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        CMainIni::setProgramDirOverride(m_dir->path());
        KestrinSim_Reset();
        KestrinSim_SetDataFolder(QFile::encodeName(m_dir->path() + QLatin1String("/data")).constData());
        // Files the program leaves the library lie in its (moved) folder.
        KestrinSim_SetProgramFolder(QFile::encodeName(m_dir->path()).constData());
        if (options & TestCatalogue) {
            const QByteArray catalogue = QFile::encodeName(QCoreApplication::applicationDirPath()
                                                           + QLatin1String("/simulator/testdevices.txt"));
            if (KestrinSim_LoadCatalogue(catalogue.constData()) <= 0)
                return false;
        }
        KestrinSim_SetLatency(1);
        CSqlLogManager::setDatabaseFolderForTest((options & UserLogFolder) ? QString() : m_dir->path());
        CSqlLogManager::Instance();
        CGlobalLogic::Instance();
        if (!(options & NoLogin) && CGlobalLogic::Instance()->userLogin(QStringLiteral("admin"), QString(), 0, nullptr) != 1)
            return false;
        return true;
    }

    void tearDown()
    {
        // Device models made by a test listen to this gateway: they go with it,
        // so the next test's models follow the next gateway.
        CModelManager::Uninstance();
        CGlobalLogic::Uninstance(); // ends the log writer too
        m_panes.clear();
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride({});
        KestrinSim_Reset();
        m_dir.reset();
    }

    QString path() const { return m_dir ? m_dir->path() : QString(); }

    // Adds a catalogue device by address to a group and waits for its
    // connect answer; the new id, or the library's refusal.
    static long addDevice(long group, const char *address, const char *password = "", int waitMs = 5000)
    {
        QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        const int id = CGlobalLogic::Instance()->addDevice(group, DeviceLoginType_Addr, QString::fromLatin1(address),
                                                           kPort, {}, QStringLiteral("admin"),
                                                           QString::fromLatin1(password),
                                                           QStringLiteral("dev %1").arg(QLatin1String(address)), 0, 0,
                                                           0, 0);
        if (id > 0 && connected.isEmpty())
            connected.wait(waitMs);
        return id;
    }

    // The device of the gateway at `address`, or one added as addDevice
    // does: a walk that opens a road again finds the devices it added.
    static long deviceAt(long group, const char *address, const char *password = "", int waitMs = 5000)
    {
        if (const long id = existingDevice(address))
            return id;
        return addDevice(group, address, password, waitMs);
    }
    // The gateway's device at `address`, or 0.
    static long existingDevice(const char *address)
    {
        for (long id = 1; id <= kDeviceIdsProbed; ++id) {
            Kestrin_DeviceInfo info;
            if (CGlobalLogic::Instance()->getDeviceInfo(id, &info) > 0 && info.port == kPort
                && qstrncmp(info.IP, address, sizeof info.IP) == 0)
                return id;
        }
        return 0;
    }
    // Ids a test world's devices take (it adds a few dozen at most).
    static constexpr long kDeviceIdsProbed = 256;

    // Panes the library can draw into, registered as windows first..first+n-1.
    void addPanes(int first, int count)
    {
        for (int w = first; w < first + count; ++w) {
            m_panes.push_back(std::make_unique<QWidget>());
            m_panes.back()->resize(160, 90);
            m_panes.back()->show();
            CGlobalLogic::Instance()->createPlayWindow(w, reinterpret_cast<void *>(m_panes.back()->winId()), 0);
        }
    }

    static constexpr int kPort = 34567;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<QWidget>> m_panes;
};

} // namespace ZorvikTest
