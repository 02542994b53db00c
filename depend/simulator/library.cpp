#include "library.h"

#include "deviceconfig.h"
#include "devicelog.h"
#include "devices.h"
#include "livecontrols.h"
#include "localrecorder.h"
#include "localtext.h"
#include "maintenance.h"
#include "playback.h"
#include "tours.h"
#include "panerenderer.h"
#include "preview.h"
#include "results.h"
#include "secrets.h"
#include "storewriter.h"
#include "privatefile.h"
#include "userpath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace KestrinSim {

Library &Library::instance()
{
    // Never destroyed: callbacks and static destructors of the program may
    // still call in while the process ends.
    static Library *lib = new Library;
    return *lib;
}

Library::Library()
    : m_devices(std::make_unique<DeviceService>(*this)), m_preview(std::make_unique<PreviewService>(*this)),
      m_config(std::make_unique<ConfigService>(*this)), m_deviceLog(std::make_unique<DeviceLogService>(*this)),
      m_live(std::make_unique<LiveControls>(*this)), m_recorder(std::make_unique<LocalRecorder>(*this)),
      m_maintenance(std::make_unique<MaintenanceService>(*this)),
      m_playback(std::make_unique<PlaybackService>(*this)), m_tours(std::make_unique<TourRunner>(*this))
{
}

Library::~Library() = default;

QString Library::programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString Library::dataFolder() const
{
    return m_dataFolderOverride.isEmpty() ? programFolder() + QLatin1String("/data") : m_dataFolderOverride;
}

QString Library::programFilesFolder() const
{
    return m_programFilesOverride.isEmpty() ? programFolder() : m_programFilesOverride;
}

QString Library::userFolder(const QByteArray &name) const
{
    return dataFolder() + QLatin1String("/users/") + UserPath::safeFolderName(LocalText::fromLocal8(name));
}

void Library::ensureCatalogue(const char *configPath)
{
    if (m_catalogueLoaded)
        return;
    const QString path = configPath && *configPath
                             ? QString::fromLocal8Bit(configPath)
                             : programFolder() + QLatin1String("/simulator/catalogue.txt");
    if (loadCatalogue(path) < 0)
        qWarning("KestrinClient: no device catalogue at %s; no device will answer", qPrintable(path));
}

int Library::loadCatalogue(const QString &path)
{
    auto guard = lock();
    LibrarySettings settings;
    const int n = m_catalogue.load(path, &settings);
    m_catalogueLoaded = true;
    if (n >= 0 && !m_capsFromTest) {
        if (settings.vendorCap >= 0)
            m_vendorCap = settings.vendorCap;
        if (settings.platformCap >= 0)
            m_platformCap = settings.platformCap;
    }
    return n;
}

void Library::setCapabilities(int vendorCap, int platformCap)
{
    auto guard = lock();
    m_vendorCap = vendorCap;
    m_platformCap = platformCap;
    m_capsFromTest = true;
}

void Library::resetWorld()
{
    auto guard = lock();
    m_faults.clear();
    m_config->clearResults();
    m_bus.setLatency(20);
    m_devices->setSearchWaitMs(-1);
    m_accountTypeOverride = -1;
    m_vendorCap = kDefaultVendorCap;
    m_platformCap = kDefaultPlatformCap;
    m_capsFromTest = false;
    m_dataFolderOverride.clear();
    m_programFilesOverride.clear();
    m_pace = Pace{};
    m_playback->failDownloadsAt(-1);
    m_appUpdate.reset();
    m_fluency = 0;
    m_catalogue.clear();
    m_catalogueLoaded = false;
    ensureCatalogue(nullptr);
}

int Library::init(const char *configPath, fKestrinMsgCallback callback, void *user, int clientType)
{
    auto guard = lock();
    if (m_initialized)
        return Result::Success;
    ensureCatalogue(configPath);
    m_clientType = clientType;
    PrivateFile::makeFolder(dataFolder());
    Secrets::bindDataFolder(dataFolder());
    const bool damaged = m_users.open(dataFolder() + QLatin1String("/clientusers.json"),
                                      dataFolder() + QLatin1String("/users"));
    m_usersDamageToTell = damaged;
    m_client.close(mediaFolder());
    m_bus.start(callback, user);
    m_initialized = true;
    // The library works all the same, with the users it could read.
    return damaged || !m_users.missingThoughLeft().isEmpty() ? Result::StoreDamaged : Result::Success;
}

int Library::uninit()
{
    {
        auto guard = lock();
        if (!m_initialized)
            return Result::Success;
        m_initialized = false;
    }
    {
        std::lock_guard wait(m_waitMutex);
        ++m_waitEpoch;
    }
    m_waitCv.notify_all();
    // Joined without our lock: a running answer may still need it.  Draw
    // callbacks go first, also without it, as a running one may call in.
    // The microphone has a thread of its own.
    m_live->stopAudioThread();
    m_bus.stop();
    PaneRenderer::clearDrawCallbacks();

    auto guard = lock();
    m_tours->shutdown();
    m_playback->shutdown();
    m_recorder->shutdown();
    m_live->shutdown();
    m_config->shutdown();
    m_preview->shutdown();
    m_devices->shutdown();
    m_views.close();
    m_client.close(mediaFolder());
    m_store.close();
    m_users.close();
    m_loggedIn.reset();
    return Result::Success;
}

bool Library::interruptibleWait(int ms)
{
    std::unique_lock wait(m_waitMutex);
    const uint64_t epoch = m_waitEpoch;
    return !m_waitCv.wait_for(wait, std::chrono::milliseconds(ms), [&] { return m_waitEpoch != epoch; });
}

int Library::userLogin(const QByteArray &name, const QByteArray &password, int accountType)
{
    auto guard = lock();
    if (accountType != Account_Local) {
        if (accountType < 0 || accountType > Account_ARSP || !(m_platformCap & (1 << accountType)))
            return Result::NotSupported;
        // No cloud or platform server is simulated.
        return Result::ServerError;
    }
    if (name.isEmpty())
        return Result::InvalidParam;
    const UserRecord *user = m_users.find(name);
    if (!user)
        return Result::UserNotExist;
    if (!UserStore::passwordMatches(*user, password))
        return Result::InvalidPassword;
    if (m_loggedIn) {
        m_tours->shutdown();
        m_recorder->shutdown();
        m_devices->closeUserStore();
        m_store.close();
    }
    m_loggedIn = name;
    const QString folder = userFolder(name);
    PrivateFile::makeFolder(folder);
    // Damaged stores: kept aside, or (when that failed) left as they are.
    QStringList damaged;
    QStringList leftAsTheyAre;
    const auto note = [&](bool wasDamaged, const QString &keptAs, const QString &what) {
        if (wasDamaged)
            (keptAs.isEmpty() ? leftAsTheyAre : damaged) << what;
    };
    note(std::exchange(m_usersDamageToTell, false), m_users.keptAs(), QStringLiteral("clientusers.json"));
    const auto path = [&](const char *file) { return folder + QLatin1Char('/') + QLatin1String(file); };
    // The device list says what it kept and what it set aside.
    const bool devicesDamaged = m_store.open(path("devices.json"));
    note(devicesDamaged, m_store.keptAs(),
         QStringLiteral("devices.json (%1 devices kept, %2 set aside)")
             .arg(m_store.devices().size())
             .arg(m_store.setAsideDevices()));
    note(m_views.open(path("views.json")), m_views.keptAs(), QStringLiteral("views.json"));
    note(m_client.open(path("client.json"), mediaFolder()), m_client.keptAs(), QStringLiteral("client.json"));
    note(m_recorder->open(path("localrecords.json")), m_recorder->keptAs(), QStringLiteral("localrecords.json"));
    // Device passwords that do not open with this key read as empty until
    // they are entered again: the operator is told which, and why, at once.
    const QString passwordsLost = unopenedPasswordsText();
    // A damaged key is named there when it cost passwords, else on its own.
    bool keyKept = false;
    QString keyNotKept;
    if (const QString key = Secrets::takeKeyDamage(&keyKept); !key.isEmpty() && passwordsLost.isEmpty()) {
        if (keyKept)
            damaged << QFileInfo(key).fileName();
        else
            keyNotKept = key;
    }
    m_devices->openUserStore();
    // The program writes its login row when the library reports the login.
    Messages messages{Message{Msg_VideoWindowControl, VideoWindowControlEvent_GetLoginLogInfo}};
    // The login itself succeeded; a damaged store is told once, as an
    // application error carrying the code and a text for the operator.
    const auto tell = [&](const QString &text) {
        messages.push_back(Message{Msg_AppError, 1, Result::StoreDamaged, 0, 0,
                                   intptr_t(m_bus.keepBuffer(LocalText::toLocal8(text)))});
    };
    if (!damaged.isEmpty())
        tell(QStringLiteral("Damaged local data was set aside; what could be read of it is kept: %1")
                 .arg(damaged.join(QLatin1String(", "))));
    if (!leftAsTheyAre.isEmpty())
        tell(QStringLiteral("Damaged local data could not be moved aside and is left as it is (nothing is written "
                            "into it); what could be read of it is used: %1")
                 .arg(leftAsTheyAre.join(QLatin1String(", "))));
    if (!keyNotKept.isEmpty())
        tell(QStringLiteral("The key %1 was damaged and could not be kept aside; a new key was made.")
                 .arg(keyNotKept));
    if (!passwordsLost.isEmpty())
        tell(passwordsLost);
    m_bus.notify("UserLogin", 0, std::move(messages));
    return Result::Success;
}

QString Library::unopenedPasswordsText()
{
    // A long list is cut: the device list shows the rest.
    constexpr int kNamesShown = 20;
    QStringList names;
    int count = 0;
    for (const int id : m_store.unopenedPasswords()) {
        const Kestrin_DeviceInfo *d = m_store.device(id);
        if (!d || d->password[0] != '\0')
            continue; // gone, or entered again since
        if (++count <= kNamesShown)
            names << LocalText::readField(d->name, sizeof d->name);
    }
    if (count == 0)
        return QString();
    if (count > kNamesShown)
        names << QStringLiteral("and %1 more").arg(count - kNamesShown);
    return QStringLiteral("The stored passwords of %1 device(s) cannot be opened, because %2. Enter the passwords "
                          "of these devices again: %3")
        .arg(count)
        .arg(Secrets::whyNotOpened(), names.join(QLatin1String(", ")));
}

QString Library::currentUserFolder() const
{
    return m_loggedIn ? userFolder(*m_loggedIn) : QString();
}

const UserRecord *Library::loggedInUser() const
{
    return m_loggedIn ? m_users.find(*m_loggedIn) : nullptr;
}

namespace {
// A path names something, a link that leads nowhere included.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
} // namespace

const UserRecord *Library::userOfFolder(const QString &folder, const QByteArray &except) const
{
    for (const UserRecord &u : m_users.users())
        if (u.name != except && userFolder(u.name) == folder)
            return &u;
    return nullptr;
}

QString Library::setUserFolderAside(const QByteArray &name)
{
    const QString users = dataFolder() + QLatin1String("/users");
    const QString from = userFolder(name);
    // Only ever one folder right under data/users: never the users' folder
    // itself, nothing above it.
    const QString leaf = QFileInfo(from).fileName();
    if (QFileInfo(from).path() != users || leaf.isEmpty() || leaf == QLatin1String(".")
        || leaf == QLatin1String("..") || leaf.contains(QLatin1Char('/')))
        return QString();
    // Files still to be written into the folder land there first.
    StoreWriter::flushAll();
    const QString aside = dataFolder() + QLatin1String("/removed-users");
    PrivateFile::makeFolder(aside);
    const QString base = aside + QLatin1Char('/') + leaf + QLatin1Char('-')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString to = base;
    for (int n = 2; present(to); ++n)
        to = base + QLatin1Char('-') + QString::number(n);
    // One rename: the folder (or a link in its place) moves whole, and what
    // a link leads to is never touched.
    return QDir().rename(from, to) ? to : QString();
}

int Library::addUser(const QByteArray &name, const QByteArray &password, int right)
{
    auto guard = lock();
    m_setAsideUserFolder.clear();
    if (name.isEmpty())
        return Result::InvalidParam;
    if (m_users.find(name) || userOfFolder(userFolder(name), name))
        return Result::UserExists;
    // A folder nobody owns (left by an earlier build that kept removed
    // users' data in place): the new user starts without it.
    if (present(userFolder(name))) {
        m_setAsideUserFolder = setUserFolderAside(name);
        if (m_setAsideUserFolder.isEmpty())
            return Result::UserDataInTheWay;
    }
    return m_users.add(name, password, right);
}

int Library::editUser(const QByteArray &oldName, const QByteArray &newName, const QByteArray &password, int right)
{
    auto guard = lock();
    if (oldName.isEmpty() || newName.isEmpty())
        return Result::InvalidParam;
    if (!m_users.find(oldName))
        return Result::UserNotExist;
    if (oldName == newName)
        return m_users.edit(oldName, newName, password, right);
    if (m_users.find(newName))
        return Result::UserExists;
    const QString from = userFolder(oldName);
    const QString to = userFolder(newName);
    if (from == to)
        return m_users.edit(oldName, newName, password, right);
    if (userOfFolder(to, oldName))
        return Result::UserExists;
    // The logged-in user's files are open in its folder (the library's
    // stores, the program's log database): it keeps its name.
    if (m_loggedIn && *m_loggedIn == oldName)
        return Result::NoPower;
    // The user's own folder moves along in one step; a folder of the new
    // name is never taken over, nor is anything merged into it.
    if (present(to))
        return Result::UserDataInTheWay;
    StoreWriter::flushAll();
    const bool move = present(from);
    if (move && !QDir().rename(from, to))
        return Result::UserDataInTheWay;
    const int r = m_users.edit(oldName, newName, password, right);
    if (r <= 0 && move)
        QDir().rename(to, from);
    return r;
}

int Library::removeUser(const QByteArray &name)
{
    auto guard = lock();
    m_setAsideUserFolder.clear();
    if (name.isEmpty())
        return Result::InvalidParam;
    const UserRecord *user = m_users.find(name);
    if (!user)
        return Result::UserNotExist;
    if (user->type == UserType_Admin || (m_loggedIn && *m_loggedIn == name))
        return Result::NoPower;
    // The folder goes aside before the user goes: a removal that cannot
    // move it changes nothing, so no later user of the name finds it.  A
    // folder another user shares (or the logged-in user's) stays theirs.
    const QString folder = userFolder(name);
    const bool shared = userOfFolder(folder, name) || (m_loggedIn && userFolder(*m_loggedIn) == folder);
    if (present(folder) && !shared) {
        m_setAsideUserFolder = setUserFolderAside(name);
        if (m_setAsideUserFolder.isEmpty())
            return Result::UserDataInTheWay;
    }
    return m_users.remove(name);
}

std::optional<int> apiEnter(const char *function, bool needsInit)
{
    Library &lib = Library::instance();
    if (std::optional<int> forced = lib.faults().takeForcedResult(function))
        return forced;
    if (needsInit && !lib.initialized())
        return Result::InvalidParam;
    return std::nullopt;
}

} // namespace KestrinSim
