// Drives configuration pages end to end on the simulated library: a device
// is added and bound in the real configuration window (function page 13), a
// page is shown in the window's stack and answers arrive through the
// gateway.  Page tests seed a record on the device, show the page, check its
// controls, save, and read back what the device stored.
#pragma once

#include "queuedspy.h"
#include "simworld.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "core/testseam.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"
#include "kestrinsim.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QStandardItem>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTest>
#include <climits>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZorvikTest {

// A record's bytes, and a record from bytes (bytes missing read as zero).
template <typename T>
QByteArray bytesOf(const T &record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof(T)));
}

template <typename T>
T recordOf(const QByteArray &bytes)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T record;
    std::memset(static_cast<void *>(&record), 0, sizeof(T));
    std::memcpy(static_cast<void *>(&record), bytes.constData(), std::min(size_t(bytes.size()), sizeof(T)));
    return record;
}

// The value of type V at a byte offset of a record (0 past its end).
template <typename V = qint32>
V valueAt(const QByteArray &bytes, int offset)
{
    V value{};
    if (offset >= 0 && offset + int(sizeof(V)) <= bytes.size())
        std::memcpy(&value, bytes.constData() + offset, sizeof(V));
    return value;
}

inline int intAt(const QByteArray &bytes, int offset)
{
    return valueAt<qint32>(bytes, offset);
}

// A run of bytes of a record: ZT_FIELD(tagKestrin_PTZConfig, ptzAttr) names
// a member's bytes.
struct ByteRange {
    int offset;
    int size;
};
#define ZT_FIELD(Record, member) \
    ::ZorvikTest::ByteRange{int(offsetof(Record, member)), int(sizeof(std::declval<Record &>().member))}

// What changed outside the named ranges, as text (first few differing
// offsets); empty when every change lies inside them.
inline QString changedOutside(const QByteArray &before, const QByteArray &after,
                              std::initializer_list<ByteRange> allowed = {})
{
    if (before.size() != after.size())
        return QStringLiteral("sizes differ: %1 and %2").arg(before.size()).arg(after.size());
    QStringList out;
    for (int i = 0; i < before.size() && out.size() < 8; ++i) {
        if (before[i] == after[i])
            continue;
        bool inside = false;
        for (const ByteRange &r : allowed)
            inside = inside || (i >= r.offset && i < r.offset + r.size);
        if (!inside)
            out << QStringLiteral("byte %1: %2 -> %3").arg(i).arg(quint8(before[i])).arg(quint8(after[i]));
    }
    return out.join(QStringLiteral("; "));
}

// The texts of a combo box's items, in order.
inline QStringList comboTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The texts of a tab widget's tabs, in order.
inline QStringList tabTexts(const QTabWidget *tabs)
{
    QStringList out;
    for (int i = 0; i < tabs->count(); ++i)
        out << tabs->tabText(i);
    return out;
}

// The smallest page there is: its record and nothing else.  It writes the
// bytes queued in `writes` when it saves, so a test can see that a save sends
// the read record with only those bytes changed.
class ProbePage : public CConfigPageBase
{
public:
    ProbePage(int type, int size, bool perChannel = true, QWidget *parent = nullptr)
        : CConfigPageBase(parent), m_perChannel(perChannel)
    {
        init(type, &record, size);
    }

    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override
    {
        ++calls;
        if (!acceptsReply(nType, lDeviceID, nChannel, m_perChannel))
            return;
        ++taken;
        lastResult = nResult;
        // The whole record the page reads: a reply shorter than the page's
        // record would show here (under the address sanitizer).
        lastReply = pConfig ? QByteArray(pConfig, configSize()) : QByteArray();
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
    }
    void onSaveConfig() override
    {
        for (const auto &[offset, value] : writes)
            record[offset] = value;
        CConfigPageBase::onSaveConfig();
    }
    int receiverCount(const char *signal) const { return receivers(signal); }

    char *record = nullptr;
    int calls = 0; // every updateConfig that reached the page
    int taken = 0; // those addressed to it
    int lastResult = 0;
    QByteArray lastReply;
    std::vector<std::pair<int, char>> writes;

private:
    bool m_perChannel;
};

class PageHarness
{
public:
    static constexpr int kWaitMs = 5000;
    static constexpr int kNoAnswer = INT_MIN;

    // The latest notice shown while TestSeam::recordNotices(true), or an
    // empty text.
    static QString lastNotice()
    {
        const QStringList notices = TestSeam::recordedNotices();
        return notices.isEmpty() ? QString() : notices.last();
    }

    // With `models`, the device models follow the devices as in the program
    // (device trees, channel connection states).
    bool setUp(const char *address = "10.0.0.10", const char *password = "secret", bool models = false)
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
        CConfigPageBase::_commonInfo = DeviceConfigCommonInfo{};
        if (!m_world.setUp())
            return false;
        if (models) {
            CModelManager::Instance();
            CGlobalLogic::Instance()->updateDeviceList();
        }
        // The login is announced on the library's thread; a binding made
        // before the GUI thread has heard of it asks the device for nothing.
        QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        m_device = SimWorld::addDevice(0, address, password);
        const auto loggedIn = [&] {
            for (const QList<QVariant> &c : connected)
                if (c.at(0).value<long>() == m_device)
                    return true;
            return false;
        };
        return m_device > 0 && QTest::qWaitFor(loggedIn, 3 * kWaitMs) && window();
    }

    void tearDown() { tearDownWorld(m_world); }

    // Ends what configuration tests build on `world`: the configuration
    // window, the page manager, the models, then the world itself and what
    // pages left behind.
    static void tearDownWorld(SimWorld &world)
    {
        // Answers still on their way write into the pages' buffers.
        KestrinSim_WaitIdle(kWaitMs);
        if (CFuncWidgetManager *manager = CFuncWidgetManager::existing())
            delete manager->existingFuncWidget(Widget_DeviceConfig);
        CFuncWidgetManager::Uninstance();
        // The page manager's tray starts the update checker, whose thread
        // asks the gateway now and then: it ends before the gateway does.
        CAppVersionInfo::Uninstance();
        if (CModelManager::existing()) {
            KestrinSim_WaitIdle(kWaitMs);
            CModelManager::Uninstance();
        }
        world.tearDown();
        CConfigPageBase::_commonInfo = DeviceConfigCommonInfo{};
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    long device() const { return m_device; }
    QString path() const { return m_world.path(); }

    static CDeviceConfigWidget *window()
    {
        return qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
    }

    // A recorder of the catalogue added by address as the operator adds
    // one; its id once it has logged in, else 0.
    static long addRecorder(const QString &address, const QString &name, int waitMs = 3 * kWaitMs)
    {
        QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, address, SimWorld::kPort, {},
                                                           QStringLiteral("admin"), QString(), name,
                                                           DeviceVendor_Qelt, 0, 0, 0);
        const auto loggedIn = [&] {
            for (const QList<QVariant> &c : connected)
                if (c.at(0).value<long>() == id)
                    return true;
            return false;
        };
        return id > 0 && QTest::qWaitFor(loggedIn, waitMs) ? id : 0;
    }

    // "Device Config" on the main window's home page, then the device (or,
    // with a channel, that channel of it) clicked in the window's tree.
    // Fails the calling test at the step that does not happen.
    static void bindFromMainWindow(CZorvikMainWidget &mainWindow, long device, int channel = -1,
                                   int waitMs = kWaitMs)
    {
        QAbstractButton *open = mainWindow.homeWidget()->panel(1)->buttons()->button(Widget_DeviceConfig);
        QVERIFY(open);
        QCOMPARE(open->whatsThis(), QString("Device Config"));
        QTest::mouseClick(open, Qt::LeftButton);
        CDeviceConfigWidget *w = window();
        QCOMPARE(mainWindow.currentPage(), static_cast<QWidget *>(w));

        QStandardItem *item = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device)) != nullptr, waitMs);
        CDeviceTreeView *view = w->treeWidget()->deviceTree()->treeView();
        if (channel >= 0) {
            view->expand(item->index());
            QTRY_VERIFY_WITH_TIMEOUT((item = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal,
                                                                                       device, channel))
                                         != nullptr,
                                     waitMs);
        }
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item->index()).center());
        QCOMPARE(w->boundDevice(), device);
        if (channel >= 0)
            QCOMPARE(w->boundChannel(), channel);
    }

    // The way an operator goes: "Device Config" on the main window's home
    // page, `device` in the window's device tree (or, with a channel of 0 or
    // above, that channel of it), then the function button `func` of
    // `group`, whose text is `text`.  Fails the calling test at the step
    // that does not happen (look at QTest::currentTestFailed()).
    static void openFromMainWindow(CZorvikMainWidget &mainWindow, long device, int group, int func,
                                   const QString &text, int waitMs = kWaitMs, int channel = -1)
    {
        bindFromMainWindow(mainWindow, device, channel, waitMs);
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = window();
        QAbstractButton *button = w->configPanel()->group(group)->buttons()->button(func);
        QVERIFY(button);
        QTRY_VERIFY_WITH_TIMEOUT(button->isVisible() && button->isEnabled(), waitMs);
        QCOMPARE(button->whatsThis(), text);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Binds as a click in the window's device tree does: the window and its
    // function panel both take the pair.
    void bind(int channel) { emit window()->bindDeviceChannel(m_device, channel); }

    // Shows the page in the window (showing it again when it is on screen)
    // and waits until its answer has enabled it.
    static bool show(CConfigPageBase *page, int waitMs = kWaitMs)
    {
        CDeviceConfigWidget *w = window();
        if (w->stack()->indexOf(page) < 0)
            w->addConfigPage(page);
        w->show(); // the window opens on its function panel
        if (page->isVisible())
            page->hide();
        w->showConfigPage(page);
        page->show();
        return QTest::qWaitFor([page] { return page->isEnabled(); }, waitMs);
    }

    // Applies the page and waits for the save result of its type; the result,
    // or kNoAnswer when nothing was sent or nothing came back.
    static int save(CConfigPageBase *page, int waitMs = kWaitMs)
    {
        QSignalSpy results(window(), &CDeviceConfigWidget::notifySaveConfigResult);
        if (!page->requestSave())
            return kNoAnswer;
        const auto mine = [&] {
            for (const QList<QVariant> &r : results)
                if (r.at(0).toInt() == page->configType())
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(mine, waitMs))
            return kNoAnswer;
        for (const QList<QVariant> &r : results)
            if (r.at(0).toInt() == page->configType())
                return r.at(1).toInt();
        return kNoAnswer;
    }

    QByteArray stored(int type, int channel, int size) const
    {
        QByteArray out(size, '\0');
        if (KestrinSim_ReadConfigRecord(m_device, channel, type, out.data(), size) != 1)
            return {};
        return out;
    }

    // The last request the device received: its function name, and what it
    // carried in `payload` (for a read "channel=..;type=..;subtype=..;size=..").
    static QString lastSent(long device, QByteArray *payload = nullptr)
    {
        QByteArray function(64, '\0'), data(256, '\0');
        const int n = KestrinSim_LastSent(device, function.data(), 64, data.data(), 256);
        if (payload)
            *payload = n > 0 ? data.left(n) : QByteArray();
        return n >= 0 ? QString::fromLatin1(function.constData()) : QString();
    }

    bool seed(int type, int channel, const QByteArray &record) const
    {
        return KestrinSim_SeedConfigRecord(m_device, channel, type, record.constData(), int(record.size())) == 1;
    }
    template <typename T>
    bool seed(int type, int channel, const T &record) const
    {
        return seed(type, channel, bytesOf(record));
    }
    template <typename T>
    T stored(int type, int channel) const
    {
        return recordOf<T>(stored(type, channel, int(sizeof(T))));
    }

    // Binds `channel` of the device when another pair is bound, then shows
    // the page until the answer to its own read has come back good.  A busy
    // machine may delay an answer past the wait: the page is shown again,
    // and each retry is logged with what the device last received.
    bool open(CConfigPageBase *page, int channel, int attempts = 3) const
    {
        CDeviceConfigWidget *w = window();
        if (w->boundDevice() != m_device || w->boundChannel() != channel)
            emit w->bindDeviceChannel(m_device, channel);
        return showRead(page, attempts) && page->canSave();
    }

    // The one retry of the page tests: shows the page until the answer to
    // its own read came back (good or failed), `attempts` times at most, each
    // retry logged with what the bound device last received.
    static bool showRead(CConfigPageBase *page, int attempts = 3, int waitMs = kWaitMs)
    {
        CDeviceConfigWidget *w = window();
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            if (show(page, waitMs) && !page->readPending())
                return true;
            qWarning() << "page" << page->metaObject()->className() << "type" << page->configType()
                       << "not answered on attempt" << attempt << "of" << attempts << "- last sent:"
                       << lastSent(w->boundDevice()) << "- requests on their way:" << w->pendingRequestCount();
        }
        return false;
    }

    // Saves the page and gives what the device stored on `channel` (a zero
    // record when the save did not answer 1; the result in `result`).
    template <typename T>
    T saveAndRead(CConfigPageBase *page, int channel, int *result = nullptr) const
    {
        const int answer = save(page);
        if (result)
            *result = answer;
        if (answer != 1)
            return recordOf<T>(QByteArray());
        return stored<T>(page->configType(), channel);
    }

private:
    SimWorld m_world;
    long m_device = 0;
};

} // namespace ZorvikTest
