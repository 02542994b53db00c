// The logged-in world of the device manager tests: the device models over
// the simulated library with a catalogue of three devices that answer LAN
// searches and two that do not.
#pragma once

#include "../devices/devicemodelfixture.h"
#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "core/testseam.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/manager/devicerowbuttons.h"
#include "shell/fancymessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ManagerFixture {

using DeviceModelFixture::kWaitMs;

// On the LAN: a two-channel recorder with a disk, a camera and an Onvif
// camera (which also has an IPv6 address).  Not on the LAN: a recorder of
// 70 channels and a vendor-8 camera.
constexpr const char *kRecorder = "10.2.0.1";
constexpr const char *kCamera = "10.2.0.2";
constexpr const char *kOnvif = "10.2.0.3";
constexpr const char *kBig = "10.2.0.4";
constexpr const char *kHavrin = "10.2.0.5";
constexpr int kDevices = 5;

inline const char *catalogue()
{
    return "[device]\nname = Recorder\naddress = 10.2.0.1\ntype = NVS\ndigital = 2\ndisks = 1\nversion = V2.0\n"
           "cloudSn = RECSN0000001\nmac = 00:12:00:00:00:01\n"
           "[device]\nname = Camera\naddress = 10.2.0.2\ntype = IPC\ncloudSn = CAMSN0000002\n"
           "[device]\nname = Onvif\naddress = 10.2.0.3\ntype = IPC\nvendor = 1\nipv6 = fe80::3\n"
           "[device]\nname = Big\naddress = 10.2.0.4\ntype = NVS\ndigital = 70\ndisks = 1\nversion = V3.0\nlan = false\n"
           "[device]\nname = Havrin\naddress = 10.2.0.5\ntype = IPC\nvendor = 8\nlan = false\n";
}

class World
{
public:
    bool start()
    {
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        if (!m_session.start(catalogue(), kDevices))
            return false;
        CFuncWidgetManager::Instance(); // the page's home, made before devices come
        // The list announcement of the login empties the lists when it
        // arrives: let it arrive before a test adds devices.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        return true;
    }
    void stop()
    {
        TestSeam::recordNotices(false);
        TestSeam::clearQueues();
        // Nothing of one world outlives it: the page home (with its search
        // thread) and the update check's thread end before the gateway goes.
        CFuncWidgetManager::Uninstance();
        CAppVersionInfo::Uninstance();
        m_session.stop();
    }

private:
    DeviceModelFixture::Session m_session;
};

template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Buttons that share an object name differ in their text.
inline QAbstractButton *buttonWithText(QWidget *parent, const char *text)
{
    for (QAbstractButton *b : parent->findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String(text))
            return b;
    return nullptr;
}

// The last notice shown, or an empty text.
inline QString lastNotice()
{
    const QStringList notices = TestSeam::recordedNotices();
    return notices.isEmpty() ? QString() : notices.last();
}

// Runs check on the modal dialog that `open` brings up, then closes it.
template <typename Dialog, typename Check>
bool inspectModal(const std::function<void()> &open, Check check)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        check(dialog);
        dialog->reject();
    });
    open();
    return seen;
}

// Clicks a row button of the added-devices table where it is painted, as
// the user does; false when the row has no such button.
inline bool clickRowButton(CDeviceManagerWidget &page, CDeviceManagerWidget::RowWidget which, long deviceId)
{
    if (!page.isVisible()) {
        // Laid out as it shows; no event runs here, so a check armed for
        // a dialog the click opens still waits for it.
        page.resize(1400, 800);
        page.show();
    }
    auto *table = page.findChild<QAbstractItemView *>(QStringLiteral("AddedDeviceTable"));
    const QRect box = page.rowButtonRect(which, deviceId);
    if (!table || box.isEmpty() || !table->viewport()->rect().contains(box.center()))
        return false;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    return true;
}

} // namespace ManagerFixture
