// A logged-in gateway over the simulated library with a small catalogue of
// our own, for the device model tests.
#pragma once

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "shell/cstylemanager.h"
#include "kestrinsim.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace DeviceModelFixture {

constexpr int kPort = 34567;
// Only an upper bound for waits that end with the answer: generous, as the
// library answers take seconds under the thread sanitizer on a busy machine.
constexpr int kWaitMs = 30000;

// 4 analogue + 4 digital channels; digital channel 1 (channel 5) has no camera.
constexpr const char *kRecorder = "10.1.0.1";
constexpr const char *kCamera = "10.1.0.2";
constexpr const char *kYuShi = "10.1.0.3";
constexpr const char *kAnalogue = "10.1.0.4";
constexpr const char *kBig = "10.1.0.5";
constexpr const char *kUnreachable = "10.1.0.99";

inline const char *catalogue()
{
    return "[device]\nname = Recorder\naddress = 10.1.0.1\ntype = HVR\nanalog = 4\ndigital = 4\n"
           "offlineChannels = 1\nversion = V1.2.3\n"
           "[device]\nname = Camera\naddress = 10.1.0.2\ntype = IPC\ncloudSn = CAMSN01\n"
           "[device]\nname = YuShi\naddress = 10.1.0.3\ntype = DVR\nvendor = 7\nanalog = 4\n"
           "[device]\nname = Analogue\naddress = 10.1.0.4\ntype = DVR\nanalog = 4\n"
           "[device]\nname = Big\naddress = 10.1.0.5\ntype = NVS\ndigital = 80\n";
}

class Session
{
public:
    // A catalogue of the caller's own replaces the one above; expectedDevices
    // is how many devices it describes.
    bool start(const char *catalogueText = catalogue(), int expectedDevices = 5)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        CMainIni::setProgramDirOverride(m_dir->path());
        // The built skins, so the state icons are real pictures.
        if (!QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_dir->path() + "/skin"))
            return false;
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        KestrinSim_Reset();
        KestrinSim_SetDataFolder(QFile::encodeName(m_dir->path() + "/data").constData());
        KestrinSim_ClearDevices();
        if (KestrinSim_AddDevices(catalogueText) != expectedDevices)
            return false;
        KestrinSim_SetLatency(1);
        CSqlLogManager::setDatabaseFolderForTest(m_dir->path());
        CSqlLogManager::Instance();
        // A model manager an earlier test left behind listens to a gateway
        // that is gone: start from a new one.
        CModelManager::Uninstance();
        CModelManager::Instance();
        if (CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr) != 1)
            return false;
        CGlobalLogic::Instance()->updateDeviceList(); // announces the default group
        return true;
    }
    void stop()
    {
        KestrinSim_WaitIdle(kWaitMs);
        CModelManager::Uninstance();
        CGlobalLogic::Uninstance();
        CSqlLogManager::Uninstance();
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride({});
        CStyleManager::resetForTest();
        KestrinSim_Reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

inline CModelManager *models()
{
    return CModelManager::Instance();
}
inline QStandardItemModel *model(int type)
{
    return CModelManager::Instance()->getModel(type);
}

// Adds a device by address and, unless told otherwise, waits until the
// models have taken its connection.
inline long addDevice(long group, const char *address, int vendor = 0, int type = 0, int channels = 0,
                      const char *password = "", bool waitConnected = true)
{
    auto *g = CGlobalLogic::Instance();
    const int id = g->addDevice(group, DeviceLoginType_Addr, address, kPort, {}, "admin", password,
                                QString("dev %1").arg(address), vendor, channels, type, 0);
    if (id > 0 && waitConnected) {
        (void)QTest::qWaitFor(
            [id] {
                const QStandardItem *item = models()->findDeviceItem(ModelType_DeviceTreeNoChannel, id);
                return item && item->data(CommandRole).toInt() == 1;
            },
            kWaitMs);
    }
    return id;
}

inline void removeAllDevices()
{
    auto *g = CGlobalLogic::Instance();
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    while (added->rowCount() > 0)
        g->removeDevice(long(added->item(0, 0)->data(NIDRole).toLongLong()));
    KestrinSim_WaitIdle(kWaitMs);
    QCoreApplication::processEvents();
}

// The key of a state icon; -1 when its picture does not draw, so that a
// comparison with an item's icon fails when the picture is missing.
inline qint64 iconKey(const char *relative)
{
    const QIcon icon = models()->stateIcon(QLatin1String(relative));
    return icon.pixmap(QSize(16, 16)).isNull() ? -1 : icon.cacheKey();
}
inline qint64 iconKey(const QStandardItem *item)
{
    return item && !item->icon().pixmap(QSize(16, 16)).isNull() ? item->icon().cacheKey() : 0;
}

} // namespace DeviceModelFixture
