// Helpers of the maintenance page tests: devices of their own (added to the
// simulation with the capabilities a test needs), bindings that wait for the
// capability answer, and the window's own pages.
#pragma once

#include "pageharness.h"
#include "queuedspy.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "kestrinsim.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

namespace ZorvikTest::Maintenance {

constexpr int kPort = 34567;

// Adds a catalogue entry and the device itself; the device id once it is
// logged in, or 0.
inline long addSimDevice(const QString &catalogueText, const QString &address)
{
    // Added before (a walk that opens its road again).
    if (const long id = SimWorld::existingDevice(address.toLatin1().constData()))
        return id;
    if (const int added = KestrinSim_AddDevices(catalogueText.toUtf8().constData()); added != 1) {
        qWarning() << "catalogue entry not taken:" << added;
        return 0;
    }
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    QueuedSpy states(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceStatus);
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, address, kPort, {},
                                                       QStringLiteral("admin"), QString(), address, 0, 0, 0, 0);
    const auto loggedIn = [&] {
        for (const QList<QVariant> &c : connected)
            if (c.at(0).value<long>() == id)
                return true;
        return false;
    };
    if (id <= 0 || !QTest::qWaitFor(loggedIn, 3 * PageHarness::kWaitMs)) {
        qWarning() << "device" << address << "not logged in:" << id << "connects" << connected.size() << "last sent"
                   << PageHarness::lastSent(id) << "idle" << KestrinSim_WaitIdle(10);
        for (const QList<QVariant> &c : states)
            qWarning() << "status" << c.at(0).value<long>() << c.at(1).toInt();
        return 0;
    }
    return id;
}

// Whether the library holds the device as logged in.
inline bool loggedIn(long device)
{
    Kestrin_DeviceInfo info;
    return CGlobalLogic::Instance()->getDeviceInfo(device, &info) > 0 && info.loginHandle > 0;
}

// Binds as the device tree does, once the device is logged in (a binding
// asks a logged-in device only), and waits for the capability record.
inline bool bindAndAnswer(long device, int channel)
{
    if (!QTest::qWaitFor([device] { return loggedIn(device); }, 3 * PageHarness::kWaitMs)) {
        qWarning() << "device" << device << "never logged in";
        return false;
    }
    CDeviceConfigWidget *window = PageHarness::window();
    QSignalSpy answers(window, &CDeviceConfigWidget::updateConfig);
    QueuedSpy gatewayAnswers(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
    const auto good = [&] {
        // The panel takes only the answer to its last read (a binding of a
        // channel may ask twice): the first answer alone is not the one.
        if (window->configPanel()->readPending())
            return false;
        for (const QList<QVariant> &a : answers)
            if (a.at(0).toInt() == 0 && a.at(1).value<long>() == device && a.at(2).toInt() == channel
                && a.at(4).toInt() == 1)
                return true;
        return false;
    };
    // A device the models log in again in the meantime may lose a request:
    // binding again asks again, as a second click would.
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
        emit window->bindDeviceChannel(device, channel);
        answered = QTest::qWaitFor(good, PageHarness::kWaitMs);
    }
    if (!answered) {
        for (const QList<QVariant> &a : answers)
            qWarning() << "answer" << a.at(0).toInt() << a.at(1).value<long>() << a.at(2).toInt() << a.at(4).toInt();
        qWarning() << "last sent" << PageHarness::lastSent(device) << "bound" << window->boundDevice()
                   << window->boundChannel() << "gateway answers" << gatewayAnswers.size() << "idle"
                   << KestrinSim_WaitIdle(10);
        for (const QList<QVariant> &a : gatewayAnswers)
            qWarning() << "gateway answer" << a.at(0).value<long>() << a.at(1).toInt() << a.at(2).toInt()
                       << a.at(4).toInt() << a.at(5).toInt();
    }
    return answered;
}

template <typename Page>
Page *windowPage(int functionId)
{
    return qobject_cast<Page *>(PageHarness::window()->pageOf(functionId));
}

// The last record the device was sent, or empty.
inline QByteArray lastRecord(long device)
{
    QByteArray function(64, '\0'), data(70000, '\0');
    const int n = KestrinSim_LastSent(device, function.data(), 64, data.data(), int(data.size()));
    return n > 0 ? data.left(n) : QByteArray();
}

// The shipped skin and its style sheet while it lives; the program folder of
// the test's world comes back afterwards.
class ShippedStyle
{
public:
    ShippedStyle() : m_programDir(CMainIni::programDir())
    {
        if (!m_dir.isValid()
            || !QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_dir.path() + "/skin"))
            return;
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir.path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        m_sheet = CStyleManager::applicationStyleSheet();
    }
    ~ShippedStyle()
    {
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_programDir);
    }
    QString sheet() const { return m_sheet; }

private:
    QString m_programDir;
    QTemporaryDir m_dir;
    QString m_sheet;
};

// The buttons of a styled page whose text does not fit their width.
inline QStringList cutButtonTexts(QWidget *page)
{
    QStringList cut;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isHidden() || button->text().isEmpty())
            continue;
        button->ensurePolished();
        if (button->fontMetrics().horizontalAdvance(button->text()) > button->width())
            cut << button->text();
    }
    return cut;
}

} // namespace ZorvikTest::Maintenance
