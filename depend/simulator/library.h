// The simulated library as one object: the simulated world (catalogue of
// devices, injected faults) that outlives Init/UnInit, and the library state
// (users, the logged-in user's stores, connections, windows) that lives
// between them.  One recursive lock guards it; answers are computed under the
// lock but delivered without it, so a callback may call back into the library.
#pragma once

#include "catalogue.h"
#include "clientstore.h"
#include "devicestore.h"
#include "faults.h"
#include "messagebus.h"
#include "userstore.h"
#include "viewstore.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <condition_variable>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace KestrinSim {

class ConfigService;
class DeviceLogService;
class DeviceService;
class LiveControls;
class LocalRecorder;
class MaintenanceService;
class PlaybackService;
class PreviewService;
class TourRunner;

// How fast simulated time runs where tests would otherwise wait for real
// minutes: playback, transfers, reboots, upgrades and tours.
struct Pace {
    int playbackFactor = 1;  // play time per real time at normal speed
    int downloadMs = 2000;   // a whole download, start to end
    int bootMs = 2000;       // a reboot, disconnect to reconnect
    int upgradeStepMs = 150; // between two upgrade reports
    int tourStepMs = 0;      // between tour steps; 0: each tour's own stay time
    int audioFactor = 1;     // microphone time per real time
};

// An update of the client that the (simulated) update server offers.
struct AppUpdateOffer {
    QByteArray version;
    QByteArray downloadPath;
    QByteArray tip;
};

class Library
{
public:
    static Library &instance();

    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_mutex); }

    // ---- lifecycle
    int init(const char *configPath, fKestrinMsgCallback callback, void *user, int clientType);
    int uninit();
    bool initialized() const { return m_initialized.load(); }

    // ---- parts
    FaultTable &faults() { return m_faults; }
    MessageBus &bus() { return m_bus; }
    Catalogue &catalogue() { return m_catalogue; }
    UserStore &users() { return m_users; }
    DeviceStore &store() { return m_store; }
    DeviceService &devices() { return *m_devices; }
    PreviewService &preview() { return *m_preview; }
    ClientStore &client() { return m_client; }
    ViewStore &views() { return m_views; }
    ConfigService &config() { return *m_config; }
    DeviceLogService &deviceLog() { return *m_deviceLog; }
    LiveControls &live() { return *m_live; }
    LocalRecorder &recorder() { return *m_recorder; }
    MaintenanceService &maintenance() { return *m_maintenance; }
    PlaybackService &playback() { return *m_playback; }
    TourRunner &tours() { return *m_tours; }

    Pace &pace() { return m_pace; }
    std::optional<AppUpdateOffer> &appUpdate() { return m_appUpdate; }
    // Devices given to users by name (beside the logged-in user's store).
    QHash<QByteArray, QSet<int>> &userDevices() { return m_userDevices; }
    int fluencyLevel() const { return m_fluency; }
    void setFluencyLevel(int level) { m_fluency = level; }
    // The logged-in user's data folder; empty before a login.
    QString currentUserFolder() const;
    // Folder under which the default capture, record and download folders lie.
    QString mediaFolder() const { return dataFolder(); }

    // ---- users of the program
    int userLogin(const QByteArray &name, const QByteArray &password, int accountType);
    const UserRecord *loggedInUser() const;
    // Test control: the account type the logged-in user reports (-1: its own).
    int accountTypeOverride() const { return m_accountTypeOverride; }
    void setAccountTypeOverride(int type) { m_accountTypeOverride = type; }
    // A user's data folder (data/users/<name>) is that user's alone: a new
    // user starts without one, a renamed user takes its own folder along and
    // never another's, and a removed user's folder is set aside under
    // data/removed-users, where no user name leads.
    int addUser(const QByteArray &name, const QByteArray &password, int right);
    int editUser(const QByteArray &oldName, const QByteArray &newName, const QByteArray &password, int right);
    int removeUser(const QByteArray &name);
    // Where the last addUser or removeUser set a data folder aside; empty
    // when it set none aside.
    QString setAsideUserFolder() const { return m_setAsideUserFolder; }

    // ---- capabilities
    int vendorCap() const { return m_vendorCap; }
    int platformCap() const { return m_platformCap; }
    void setCapabilities(int vendorCap, int platformCap);

    // ---- simulated world
    static QString programFolder();
    QString dataFolder() const;
    void setDataFolder(const QString &folder) { m_dataFolderOverride = folder; }
    // Where the program leaves the files it hands the library (the custom
    // alarm voice): the program folder unless a test moved it.
    QString programFilesFolder() const;
    void setProgramFilesFolder(const QString &folder) { m_programFilesOverride = folder; }
    int loadCatalogue(const QString &path);
    void resetWorld();

    // Sleeps up to `ms` unless UnInit interrupts; false when interrupted.
    bool interruptibleWait(int ms);

private:
    Library();
    ~Library();
    void ensureCatalogue(const char *configPath);
    QString userFolder(const QByteArray &name) const;
    // A user other than `except` whose data folder is `folder` (two names
    // whose text reads the same share a folder).
    const UserRecord *userOfFolder(const QString &folder, const QByteArray &except) const;
    // Moves the data folder of `name` to data/removed-users; the new path,
    // or empty when it could not be moved.
    QString setUserFolderAside(const QByteArray &name);
    // The notice naming the devices whose stored password this key does not
    // open, and why; empty when every one opened.
    QString unopenedPasswordsText();

    std::recursive_mutex m_mutex;
    std::atomic<bool> m_initialized{false};
    int m_clientType = 0;

    FaultTable m_faults;
    MessageBus m_bus{m_faults};
    Catalogue m_catalogue;
    bool m_catalogueLoaded = false;
    int m_vendorCap = kDefaultVendorCap;
    int m_platformCap = kDefaultPlatformCap;
    bool m_capsFromTest = false;
    QString m_dataFolderOverride;
    QString m_programFilesOverride;
    int m_accountTypeOverride = -1;

    UserStore m_users;
    std::optional<QByteArray> m_loggedIn;
    // The user list was damaged at Init; the operator hears of it at the
    // first login, which is the first moment the program can show it.
    bool m_usersDamageToTell = false;
    QString m_setAsideUserFolder;
    DeviceStore m_store;
    std::unique_ptr<DeviceService> m_devices;
    std::unique_ptr<PreviewService> m_preview;
    ClientStore m_client;
    ViewStore m_views;
    std::unique_ptr<ConfigService> m_config;
    std::unique_ptr<DeviceLogService> m_deviceLog;
    std::unique_ptr<LiveControls> m_live;
    std::unique_ptr<LocalRecorder> m_recorder;
    std::unique_ptr<MaintenanceService> m_maintenance;
    std::unique_ptr<PlaybackService> m_playback;
    std::unique_ptr<TourRunner> m_tours;
    Pace m_pace;
    std::optional<AppUpdateOffer> m_appUpdate;
    int m_fluency = 0;
    QHash<QByteArray, QSet<int>> m_userDevices;

    std::mutex m_waitMutex;
    std::condition_variable m_waitCv;
    uint64_t m_waitEpoch = 0;

    // Our own vendor and the standard protocol; local accounts only.
    static constexpr int kDefaultVendorCap = (1 << DeviceVendor_Qelt) | (1 << DeviceVendor_Onvif);
    static constexpr int kDefaultPlatformCap = 1 << Account_Local;
};

// Common entry of every exported function: a forced result from a test, or
// -1 while the library is not initialised.
std::optional<int> apiEnter(const char *function, bool needsInit = true);

// Common entry of an exported function whose outcome comes later (the list
// in asynccalls.cpp): the call is counted, made current for the answers it
// sends, and its immediate result (a forced one too) tells whether it was
// refused at once.
template <typename Body>
int asyncEntry(const char *function, Body &&body)
{
    CallScope scope(function);
    if (const std::optional<int> early = apiEnter(function))
        return scope.returned(*early);
    return scope.returned(body());
}

} // namespace KestrinSim

#define KESTRIN_ENTER(name)                                                  \
    if (const std::optional<int> early_ = KestrinSim::apiEnter(name))        \
        return *early_;
#define KESTRIN_ENTER_BOOL(name)                                             \
    if (const std::optional<int> early_ = KestrinSim::apiEnter(name))        \
        return *early_ > 0;
